// Properties in the form library's style: `Edit1->Text = "x"` calls the owner's setter, reading
// calls its getter. A property holds only its owner's address, so owners are never copied.
#pragma once

#include <utility>

namespace vcl {

// Getter and setter are template arguments, so no pointers to them are stored and each access
// compiles to a direct member call on the owner.
template <class C, class T, T (C::*Get)() const, void (C::*Set)(T)>
class Property {
public:
    explicit Property(C* owner) : owner_(owner) {}
    // A copied property would go on reading and writing the first owner. Deleting this also stops
    // the implicit copy constructor of a class that has such a member.
    Property(const Property&) = delete;

    T get() const { return (owner_->*Get)(); }
    T operator()() const { return get(); }
    operator T() const { return get(); }

    Property& operator=(T v) {
        (owner_->*Set)(std::move(v));
        return *this;
    }
    // Copies the value, not the link: `a->Text = b->Text` runs b's getter, then a's setter. The
    // implicit assignment would instead copy owner_ and tie a's property to b.
    Property& operator=(const Property& other) { return *this = other.get(); }

    // One read and one write: with a getter giving 10, `+= 5` calls the setter once with 15.
    template <class U> Property& operator+=(const U& v) { return *this = T(get() + v); }
    template <class U> Property& operator-=(const U& v) { return *this = T(get() - v); }
    Property& operator++() { return *this = T(get() + 1); }
    Property& operator--() { return *this = T(get() - 1); }

    // A template for any right-hand type, because implicit conversion to T is not tried when a
    // templated operator such as std::string's is deduced.
    template <class U> friend bool operator==(const Property& p, const U& u) { return p.get() == u; }
    template <class U> friend bool operator!=(const Property& p, const U& u) { return p.get() != u; }
    template <class U> friend auto operator+(const Property& p, const U& u) { return p.get() + u; }

private:
    C* owner_;
};

template <class C, class T, T (C::*Get)() const>
class ReadProperty {
public:
    explicit ReadProperty(C* owner) : owner_(owner) {}
    ReadProperty(const ReadProperty&) = delete;
    ReadProperty& operator=(const ReadProperty&) = delete;

    T get() const { return (owner_->*Get)(); }
    T operator()() const { return get(); }
    operator T() const { return get(); }

    template <class U> friend bool operator==(const ReadProperty& p, const U& u) {
        return p.get() == u;
    }
    template <class U> friend bool operator!=(const ReadProperty& p, const U& u) {
        return p.get() != u;
    }
    template <class U> friend auto operator+(const ReadProperty& p, const U& u) {
        return p.get() + u;
    }

private:
    C* owner_;
};

} // namespace vcl

// Declares property NAME of class CLS backed by CLS::GetNAME() const and CLS::SetNAME(TYPE).
#define VCL_PROPERTY(CLS, TYPE, NAME)                                                              \
    ::vcl::Property<CLS, TYPE, &CLS::Get##NAME, &CLS::Set##NAME> NAME { this }
// The getter must be declared above the macro's use in the class, because its address is a
// template argument looked up at that point.
#define VCL_READ_PROPERTY(CLS, TYPE, NAME)                                                         \
    ::vcl::ReadProperty<CLS, TYPE, &CLS::Get##NAME> NAME { this }
