#pragma once
// The last picture shown, remembered as its whole draw list, so that a renderer can tell that
// the next list would paint exactly the same pixels and skip drawing and presenting it.
//
// Two lists paint the same picture when every item, vertex, index and text run is equal (the
// texts by their strings, not where they are stored), seen through a view of the same pixel
// size. What the renderer caches (sprite and text pictures) is keyed by these, so equal lists
// draw equal pixels.
//
// Cost: Matches compares the lists once through (memcmp of the vertex and index arrays);
// Remember copies them, the buffers keeping their capacity, so a steady scene allocates
// nothing. Holds no pointer into a scene besides the Sprite pointers, which it never follows.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/input.h"

namespace engine {

class LastPicture {
  public:
    // Whether `list` through `view` paints what the remembered picture painted.
    bool Matches(const DrawList& list, const View& view) const;
    // Remembers `list` through `view` as the picture now shown.
    void Remember(const DrawList& list, const View& view);
    // Nothing is known to be shown (a new or exposed window): the next list never matches.
    void Forget() { known_ = false; }

  private:
    struct Text {
        uint32_t textOffset = 0;  // into text_
        uint32_t textSize = 0;
        float fontSize = 0;
        TextAlign align = TextAlign::Center;
        bool outline = false;
        Color outlineColor;
        Affine2D transform;
        Vec2 size;
    };
    static bool SameItem(const DrawItem& a, const DrawItem& b);
    bool SameText(const Text& kept, const DrawText& run) const;

    bool known_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<DrawItem> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Text> texts_;  // by item, for text items
    std::string text_;         // every run's characters, one after another
};

}  // namespace engine
