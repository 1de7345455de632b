#pragma once
// The four calls the container makes on what it holds. An instance joins a list just by
// implementing the interface; nobody registers it by hand.

namespace Velmora::Platform {

// Called once when the container starts, after every eager instance exists.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Called once when the container is disposed, in reverse registration order.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// Called once per fixed physics step.
class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

// Called once per frame.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

}  // namespace Velmora::Platform
