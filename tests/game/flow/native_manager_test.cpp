#include "game/flow/native_manager_installer.h"
#include "game/shared/inative_manager.h"
#include "platform/sdk/store_review_stand_in.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Game;

TEST(NativeManager, TheReviewPopupAsksTheStoreOncePerCall) {
    Platform::StoreReviewStandIn store;
    int announced = 0;
    store.Requested.Add([&] { ++announced; });
    Platform::Container c;
    c.Bind<Platform::IStoreReview>().FromInstance(&store);
    NativeManagerInstaller::InstallBindings(c);
    c.Start();
    INativeManager& native = c.Resolve<INativeManager>();
    // Resolving twice must give the same object.
    EXPECT_EQ(&native, &c.Resolve<INativeManager>());
    EXPECT_EQ(store.RequestCount(), 0);
    native.ShowReviewPopup();
    native.ShowReviewPopup();
    EXPECT_EQ(store.RequestCount(), 2);
    EXPECT_EQ(announced, 2);
}
