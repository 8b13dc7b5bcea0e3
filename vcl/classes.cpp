// TComponent ownership and TStrings.
#include "vcl/classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) {
        // The owner deletes whatever is still in this list when it dies, so a component given an
        // owner has to come from new.
        owner_->owned_.push_back(this);
    }
}

TComponent::~TComponent() {
    // Last created first, as children are usually created after their containers.
    while (!owned_.empty()) {
        TComponent* c = owned_.back();
        owned_.pop_back();
        // With the owner cleared, the child's destructor skips remove() and does not search this
        // list again. A child that frees other components of this owner is fine too: they take
        // themselves out, and the loop tests the list afresh.
        c->owner_ = nullptr;
        delete c;
    }
    if (owner_ != nullptr) {
        owner_->remove(this);
    }
}

void TComponent::remove(TComponent* c) {
    owned_.erase(std::remove(owned_.begin(), owned_.end(), c), owned_.end());
}

// ---- TStrings

std::string TStrings::Get(int i) const {
    if (i < 0 || i >= int(items_.size())) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
    return items_[size_t(i)];
}

void TStrings::Put(int i, const std::string& s) {
    if (i < 0 || i >= int(items_.size())) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
    items_[size_t(i)] = s;
    changed();
}

int TStrings::Add(const std::string& s) {
    items_.push_back(s);
    changed();
    return int(items_.size()) - 1;
}

void TStrings::Insert(int i, const std::string& s) {
    // The end position is allowed: with 3 items, Insert(3) appends and Insert(4) throws.
    if (i < 0 || i > int(items_.size())) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
    items_.insert(items_.begin() + i, s);
    changed();
}

void TStrings::Delete(int i) {
    if (i < 0 || i >= int(items_.size())) {
        throw Exception("List index out of bounds (" + std::to_string(i) + ")");
    }
    items_.erase(items_.begin() + i);
    changed();
}

void TStrings::Clear() {
    // Clearing an empty list fires no OnChange, whereas SetText fires it even when the text stays
    // the same.
    if (items_.empty()) {
        return;
    }
    items_.clear();
    changed();
}

int TStrings::IndexOf(const std::string& s) const {
    auto it = std::find(items_.begin(), items_.end(), s);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

std::string TStrings::GetText() const {
    std::string out;
    for (const auto& line : items_) {
        out += line;
        // The last line gets its newline too: "a", "b" gives "a\nb\n", which SetText splits back
        // into two lines, not three.
        out += '\n';
    }
    return out;
}

void TStrings::SetText(std::string s) {
    items_.clear();
    size_t start = 0;
    // For "a\r\n\r\nb" this adds "a", an empty line and "b". A newline at the very end leaves
    // start at s.size(), so no empty line follows it.
    while (start < s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) {
            end = s.size();
        }
        std::string line = s.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        items_.push_back(line);
        start = end + 1;
    }
    changed();
}

void TStrings::changed() {
    if (OnChange) {
        OnChange(this);
    }
}
