#pragma once
// Reads the UI tree of what is on screen and lists what a player would call broken
// layout: a text that leaves the screen or the backing it sits on, a text hidden under an
// opaque element drawn over it, a button outside the safe area or on top of another
// button or under an overlay (the banner). Text extents come from the renderer's font, so
// a price that grew too wide for its box is caught, not only a box in the wrong place.
#include "apps/render/font.h"
#include "apps/render/ui_renderer.h"
#include "platform/ui/ui_element_rect.h"
#include "platform/camera/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_order.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace Velmora::Apps::Testing {

struct UiLayoutReport {
    int labels = 0, buttons = 0;
    std::vector<std::string> problems;
    std::string Text() const {
        std::string out;
        for (const auto& p : problems) out += "\n  " + p;
        return out;
    }
};

namespace LayoutDetail {

inline std::string PathOf(const Platform::GameObject& o) {
    std::string path = o.Name();
    for (const Platform::GameObject* p = o.ParentObject(); p; p = p->ParentObject()) path = p->Name() + "/" + path;
    return path;
}

inline std::string Show(const Platform::Rect& r) {
    std::ostringstream s;
    s << "[" << static_cast<int>(r.x) << "," << static_cast<int>(r.y) << " " << static_cast<int>(r.width) << "x"
      << static_cast<int>(r.height) << "]";
    return s.str();
}

inline bool Inside(const Platform::Rect& inner, const Platform::Rect& outer, float tolerance = 1.5f) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.x + inner.width <= outer.x + outer.width + tolerance &&
           inner.y + inner.height <= outer.y + outer.height + tolerance;
}

inline float Overlap(const Platform::Rect& a, const Platform::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

inline bool IsAncestor(const Platform::GameObject& a, const Platform::GameObject& of) {
    for (const Platform::GameObject* p = of.ParentObject(); p; p = p->ParentObject())
        if (p == &a) return true;
    return false;
}

// The box the label's glyphs take: its widest line (lines drawn on one height, as the
// switch rows' "<line-height=0>" pair, count as one), centred vertically in the rect.
inline Platform::Rect TextBox(const Platform::TextLabel& label, const Platform::Rect& rect, float pixelSize,
                              const Render::Font& font, const Render::Font* icons) {
    const std::string plain = Platform::RichText::PlainText(label.Text());
    const bool oneHeight = label.Text().find("line-height=0") != std::string::npos;
    auto measure = [&](std::string_view s) {
        float w = 0;
        for (size_t i = 0; i < s.size();) {
            const uint32_t cp = Render::Font::NextCodepoint(s, i);
            w += Render::Font::IsIcon(cp) && icons ? icons->Advance(cp, pixelSize) : font.Advance(cp, pixelSize);
        }
        return w;
    };
    float widest = 0, total = 0;
    int lines = 0;
    size_t start = 0;
    while (start <= plain.size()) {
        const size_t end = std::min(plain.find('\n', start), plain.size());
        const float w = measure(std::string_view(plain).substr(start, end - start));
        widest = std::max(widest, w);
        total += w;
        ++lines;
        start = end + 1;
    }
    // An inline sprite (the coin after an amount) draws about one font size wide.
    if (label.Text().find("<sprite") != std::string::npos) {
        widest += pixelSize * 1.08f;
        total += pixelSize * 1.08f;
    }
    if (oneHeight) widest = total + pixelSize * 0.5f, lines = 1;
    const float height = std::min(rect.height, static_cast<float>(lines) * font.LineHeight(pixelSize));
    float x = rect.x + (rect.width - widest) * 0.5f;
    if (!oneHeight && label.Alignment() == Platform::TextAlignment::Left) x = rect.x;
    if (!oneHeight && label.Alignment() == Platform::TextAlignment::Right) x = rect.x + rect.width - widest;
    return {x, rect.y + (rect.height - height) * 0.5f, widest, height};
}

}  // namespace LayoutDetail

// `overlays`: screen rects the front end draws over the UI (the banner), which buttons
// must keep clear of.
inline UiLayoutReport CheckUiLayout(const Platform::SceneSystem& scenes, const Platform::Screen& screen,
                                    const Render::Font& font, const Render::Font* icons,
                                    const std::vector<Platform::Rect>& overlays = {}) {
    using namespace LayoutDetail;
    struct Element {
        const Platform::GameObject* object;
        Platform::UiPlace place;
        Platform::Rect rect;
    };
    struct LabelEntry {
        Element e;
        Platform::Rect text;
    };
    std::vector<LabelEntry> labels;
    std::vector<Element> opaque, backings, buttons;
    Platform::ForEachUiObject(scenes, [&](Platform::GameObject& o, const Platform::UiPlace& place) {
        if (!place.canvasEnabled) return;
        const Platform::Rect rect = Platform::UiElementRect(o, screen);
        if (rect.width < 0.5f || rect.height < 0.5f) return;  // scaled to nothing: not shown yet
        if (const auto* image = o.GetComponent<Platform::Image>(); image && image->Enabled()) {
            if (image->Alpha() >= 0.9f) opaque.push_back({&o, place, rect});
            if (image->Alpha() >= 0.3f) backings.push_back({&o, place, rect});
        }
        if (const auto* button = o.GetComponent<Platform::Button>(); button && button->Enabled())
            buttons.push_back({&o, place, rect});
        const auto* label = o.GetComponent<Platform::TextLabel>();
        if (label && label->Enabled() && label->Space() == Platform::TextSpace::Screen && label->Alpha() > 0.05f &&
            !Platform::RichText::PlainText(label->Text()).empty()) {
            const float size = label->FontSize() * Platform::UiUnitScale(o, screen);
            labels.push_back({{&o, place, rect}, TextBox(*label, rect, size, font, icons)});
        }
    });

    UiLayoutReport report;
    report.labels = static_cast<int>(labels.size());
    report.buttons = static_cast<int>(buttons.size());
    const Platform::Rect whole{0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    for (const LabelEntry& l : labels) {
        const std::string name = "text '" + l.e.object->GetComponent<Platform::TextLabel>()->Text() + "' at " + PathOf(*l.e.object);
        if (l.text.width > l.e.rect.width + 1.5f)
            report.problems.push_back(name + " is wider than its box: " + Show(l.text) + " in " + Show(l.e.rect));
        if (!Inside(l.text, whole)) report.problems.push_back(name + " leaves the screen: " + Show(l.text));
        // The backing it sits on (the nearest one under it) and the panel that holds it all
        // (the outermost one): a badge may stick out of its button, never out of its panel.
        const Element* nearest = nullptr;
        const Element* outermost = nullptr;
        for (const Element& b : backings)
            if (IsAncestor(*b.object, *l.e.object)) {
                if (!nearest || IsAncestor(*nearest->object, *b.object)) nearest = &b;
                if (!outermost || IsAncestor(*b.object, *outermost->object)) outermost = &b;
            }
        // A button is no panel: a badge over it shows outside it on purpose.
        if (nearest == outermost || (outermost && outermost->object->GetComponent<Platform::Button>())) outermost = nullptr;
        for (const Element* b : {nearest, outermost})
            if (b && !Inside(l.text, b->rect))
                report.problems.push_back(name + " leaves its backing " + PathOf(*b->object) + ": " + Show(l.text) +
                                          " outside " + Show(b->rect));
        for (const Element& o : opaque)
            if (o.place.sortingOrder == l.e.place.sortingOrder && o.place.IsAbove(l.e.place) &&
                !IsAncestor(*o.object, *l.e.object) && Overlap(o.rect, l.text) > 4)
                report.problems.push_back(name + " is covered by " + PathOf(*o.object) + " " + Show(o.rect));
    }
    const Platform::Rect safe = screen.SafeArea();
    for (const Element& b : buttons) {
        const std::string name = "button " + PathOf(*b.object) + " " + Show(b.rect);
        if (!Inside(b.rect, safe)) report.problems.push_back(name + " leaves the safe area " + Show(safe));
        for (const Platform::Rect& overlay : overlays)
            if (Overlap(b.rect, overlay) > 1) report.problems.push_back(name + " is under an overlay " + Show(overlay));
        for (const Element& other : buttons)
            if (other.object < b.object && other.place.sortingOrder == b.place.sortingOrder &&
                !IsAncestor(*other.object, *b.object) && !IsAncestor(*b.object, *other.object) &&
                Overlap(other.rect, b.rect) > 1)
                report.problems.push_back(name + " overlaps button " + PathOf(*other.object));
    }
    return report;
}

}  // namespace Velmora::Apps::Testing
