#include "platform/last_picture.h"

#include <cstring>

namespace engine {
namespace {

bool SameVec(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

bool SameAffine(const Affine2D& a, const Affine2D& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

template <typename T>
bool SameArray(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool LastPicture::SameItem(const DrawItem& a, const DrawItem& b) {
    // The source object decides nothing about the pixels; a text's index is compared by its run.
    if (a.kind != b.kind || a.sprite != b.sprite || !(a.color == b.color))
        return false;
    if (a.kind == DrawItem::Kind::Text)
        return true;
    return a.firstVertex == b.firstVertex && a.vertexCount == b.vertexCount &&
           a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
}

bool LastPicture::SameText(const Text& kept, const DrawText& run) const {
    return kept.textSize == run.text.size() &&
           std::memcmp(text_.data() + kept.textOffset, run.text.data(), run.text.size()) == 0 &&
           kept.fontSize == run.fontSize && kept.align == run.align &&
           kept.outline == run.outline && kept.outlineColor == run.outlineColor &&
           SameAffine(kept.transform, run.transform) && SameVec(kept.size, run.size);
}

bool LastPicture::Matches(const DrawList& list, const View& view) const {
    if (!known_ || view.pixelWidth != width_ || view.pixelHeight != height_)
        return false;
    const std::vector<DrawItem>& items = list.Items();
    if (items.size() != items_.size() || !SameArray(list.Vertices(), vertices_) ||
        !SameArray(list.Indices(), indices_)) {
        return false;
    }
    size_t text = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!SameItem(items[i], items_[i]))
            return false;
        if (items[i].kind == DrawItem::Kind::Text &&
            !SameText(texts_[text++], list.TextOf(items[i])))
            return false;
    }
    return true;
}

void LastPicture::Remember(const DrawList& list, const View& view) {
    known_ = true;
    width_ = view.pixelWidth;
    height_ = view.pixelHeight;
    items_ = list.Items();
    vertices_ = list.Vertices();
    indices_ = list.Indices();
    texts_.clear();
    text_.clear();
    for (const DrawItem& item : items_) {
        if (item.kind != DrawItem::Kind::Text)
            continue;
        const DrawText& run = list.TextOf(item);
        Text kept;
        kept.textOffset = static_cast<uint32_t>(text_.size());
        kept.textSize = static_cast<uint32_t>(run.text.size());
        kept.fontSize = run.fontSize;
        kept.align = run.align;
        kept.outline = run.outline;
        kept.outlineColor = run.outlineColor;
        kept.transform = run.transform;
        kept.size = run.size;
        text_.append(run.text);
        texts_.push_back(kept);
    }
    for (DrawItem& item : items_)
        item.source = nullptr;  // never followed; cleared so no pointer outlives its scene
}

}  // namespace engine
