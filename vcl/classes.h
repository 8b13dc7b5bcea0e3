// The roots of the library's class tree: TObject (not copyable, since properties point at their
// owner), TComponent (owner, name, tag, owned components freed with it) and TStrings.
#pragma once

#include <string>
#include <vector>

#include "vcl/property.h"
#include "vcl/types.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override; // frees the components it owns, last created first

    TComponent* Owner() const { return owner_; }
    std::string Name;
    int Tag = 0;

    int ComponentCount() const { return int(owned_.size()); }
    TComponent* Components(int i) const { return owned_.at(size_t(i)); }

private:
    void remove(TComponent* c);
    TComponent* owner_;
    std::vector<TComponent*> owned_;
};

// A list of texts; the control that shows it is told of each change through OnChange.
class TStrings : public TObject {
public:
    int GetCount() const { return int(items_.size()); }
    VCL_READ_PROPERTY(TStrings, int, Count);

    std::string operator[](int i) const { return Get(i); }
    std::string Get(int i) const; // throws Exception when out of range
    void Put(int i, const std::string& s);
    int Add(const std::string& s);
    void Insert(int i, const std::string& s);
    void Delete(int i);
    void Clear();
    int IndexOf(const std::string& s) const;
    // All lines joined with "\n"; setting splits on "\n" (and "\r\n").
    std::string GetText() const;
    void SetText(std::string s);
    VCL_PROPERTY(TStrings, std::string, Text);

    const std::vector<std::string>& Items() const { return items_; }
    TNotifyEvent OnChange;

private:
    void changed();
    std::vector<std::string> items_;
};
