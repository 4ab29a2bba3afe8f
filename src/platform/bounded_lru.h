#pragma once
/// Values by key, at most `maxEntries` of them and at most `maxBytes` bytes as each value is
/// counted when put in; past either bound the least recently used values are dropped first,
/// each handed to `drop` just before it goes. The value put in last always stays, even when it
/// alone is over the byte bound. The key is read from the value (`KeyOf`), so it may point into
/// the value itself (a view of its string).
///
/// Cost: a hit is a hash lookup and a list splice; a put is a hash insert and one erase per
/// value dropped. Lifetime: values stay where they are until dropped (pointers to them hold);
/// whatever is left is dropped, most recently used first, when the map is destroyed.

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Key, class Value, class KeyOf, class Hash = std::hash<Key>>
class BoundedLru {
  public:
    using Drop = std::function<void(Value&)>;

    BoundedLru(size_t maxEntries, size_t maxBytes, Drop drop)
        : maxEntries_(maxEntries > 0 ? maxEntries : 1),
          maxBytes_(maxBytes),
          drop_(std::move(drop)) {}
    ~BoundedLru() {
        for (Node& node : lru_)
            drop_(node.value);
    }
    BoundedLru(const BoundedLru&) = delete;
    BoundedLru& operator=(const BoundedLru&) = delete;

    // The value of `key`, now the most recently used, or null.
    Value* Find(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end())
            return nullptr;
        lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->value;
    }

    // Puts in `value`, whose key must not be in the map yet, as the most recently used and
    // counted as `bytes`; then drops from the least recently used end while over a bound.
    Value& Insert(Value value, size_t bytes) {
        lru_.push_front(Node{std::move(value), bytes});
        index_.emplace(KeyOf{}(lru_.front().value), lru_.begin());
        bytes_ += bytes;
        while ((lru_.size() > maxEntries_ || bytes_ > maxBytes_) && lru_.size() > 1)
            DropColdest();
        return lru_.front().value;
    }

    // Drops values from the least recently used end for as long as `stale(value)` holds.
    template <class Stale>
    void DropWhile(Stale stale) {
        while (!lru_.empty() && stale(std::as_const(lru_.back().value)))
            DropColdest();
    }

    size_t Count() const { return lru_.size(); }
    size_t Bytes() const { return bytes_; }

  private:
    struct Node {
        Value value;
        size_t bytes = 0;
    };
    using List = std::list<Node>;

    void DropColdest() {
        Node& cold = lru_.back();
        index_.erase(KeyOf{}(cold.value));
        bytes_ -= cold.bytes;
        drop_(cold.value);
        lru_.pop_back();
    }

    size_t maxEntries_;
    size_t maxBytes_;
    Drop drop_;
    List lru_;  // most recently used first
    std::unordered_map<Key, typename List::iterator, Hash> index_;
    size_t bytes_ = 0;
};

}  // namespace engine
