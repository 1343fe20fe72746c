/*
 * Maps method names to type-erased calls on components. A MethodArg carries one value together
 * with its kind, and each MethodEntry pairs the kind it expects with a wrapper that unpacks that
 * value and calls the member function. Tables are built once by chaining Add and are linked to the
 * base class's table, which Find searches afterwards. The wrapper does no checking of its own, so
 * Accepts must be true before call is used.
 */
#pragma once
// Calls by method name: delayed Invoke, SendMessage/BroadcastMessage, plug-in messages,
// animation events and scene callback lists all resolve through a per-class table.
//
//   class Lamp : public engine::Behaviour {
//   public:
//       void TurnOn();
//       void SetLevel(int level);
//       const engine::MethodTable* methodTable() const override {
//           static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
//               .Add("TurnOn", &Lamp::TurnOn)
//               .Add("SetLevel", &Lamp::SetLevel);
//           return &table;
//       }
//   };

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;

// The order must match the alternatives of MethodArg::value_, since kind() casts the variant index
// straight to this enum.
enum class ArgKind { None, Bool, Int, Float, String, Color, Enum, Object };

// An enum value travelling by name; receivers match on the enum's type.
struct EnumArg {
    int value = 0;
    // Starts as void, which no real enum type matches.
    std::type_index type = typeid(void);
    bool operator==(const EnumArg& o) const { return value == o.value && type == o.type; }
};

// One argument of a call by name (none, bool, int, float, string, colour, enum, object).
class MethodArg {
public:
    // Holds the empty alternative, so kind() is None.
    MethodArg() = default;
    MethodArg(bool v) : value_(v) {}
    MethodArg(int v) : value_(v) {}
    MethodArg(float v) : value_(v) {}
    // Needed because a string literal would otherwise convert to bool. The pointer must not be
    // null, as std::string is built from it.
    MethodArg(const char* v) : value_(std::string(v)) {}
    MethodArg(std::string v) : value_(std::move(v)) {}
    MethodArg(Color v) : value_(v) {}
    MethodArg(Object* v) : value_(Ref<Object>(v)) {}
    // Takes any enum and remembers its exact type; the value is stored as int, so it has to fit in
    // one.
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    MethodArg(E v) : value_(EnumArg{static_cast<int>(v), typeid(E)}) {}

    ArgKind kind() const { return static_cast<ArgKind>(value_.index()); }
    // Each accessor throws std::bad_variant_access when another kind is held, so check kind()
    // first.
    bool asBool() const { return std::get<bool>(value_); }
    int asInt() const { return std::get<int>(value_); }
    float asFloat() const { return std::get<float>(value_); }
    const std::string& asString() const { return std::get<std::string>(value_); }
    Color asColor() const { return std::get<Color>(value_); }
    const EnumArg& asEnum() const { return std::get<EnumArg>(value_); }
    Object* asObject() const { return std::get<Ref<Object>>(value_).get(); }

private:
    // Adding or moving an alternative means changing ArgKind in the same way.
    std::variant<std::monostate, bool, int, float, std::string, Color, EnumArg, Ref<Object>> value_;
};

struct MethodEntry {
    std::string name;
    ArgKind kind = ArgKind::None;
    // Keeps two enums apart that would otherwise both arrive as plain integers.
    std::type_index enumType = typeid(void); // for ArgKind::Enum
    std::function<void(Component&, const MethodArg&)> call;
    // True when `arg` can be passed to this method.
    bool Accepts(const MethodArg& arg) const;
};

class MethodTable {
public:
    // The base table is not copied or owned, so it must outlive this one; a function-local static
    // in the base class does.
    explicit MethodTable(const MethodTable* base = nullptr) : base_(base) {}

    // Callable only on a temporary, which allows the chained style and lets the finished table be
    // moved into a static. The method's return value is discarded.
    template <class C, class R>
    MethodTable&& Add(std::string name, R (C::*method)()) && {
        Add(std::move(name), ArgKind::None, typeid(void),
            [method](Component& c, const MethodArg&) { (static_cast<C&>(c).*method)(); });
        return std::move(*this);
    }

    // Picks the argument kind from the parameter type at compile time. References and const are
    // stripped first, so const std::string& registers as String. Const member functions do not
    // match this signature.
    template <class C, class R, class A>
    MethodTable&& Add(std::string name, R (C::*method)(A)) && {
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, bool>) {
            Add(std::move(name), ArgKind::Bool, typeid(void),
                [method](Component& c, const MethodArg& a) { (static_cast<C&>(c).*method)(a.asBool()); });
        } else if constexpr (std::is_same_v<Arg, int>) {
            Add(std::move(name), ArgKind::Int, typeid(void),
                [method](Component& c, const MethodArg& a) { (static_cast<C&>(c).*method)(a.asInt()); });
        } else if constexpr (std::is_same_v<Arg, float>) {
            Add(std::move(name), ArgKind::Float, typeid(void),
                [method](Component& c, const MethodArg& a) { (static_cast<C&>(c).*method)(a.asFloat()); });
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            Add(std::move(name), ArgKind::String, typeid(void),
                [method](Component& c, const MethodArg& a) { (static_cast<C&>(c).*method)(a.asString()); });
        } else if constexpr (std::is_same_v<Arg, Color>) {
            Add(std::move(name), ArgKind::Color, typeid(void),
                [method](Component& c, const MethodArg& a) { (static_cast<C&>(c).*method)(a.asColor()); });
        } else if constexpr (std::is_enum_v<Arg>) {
            // Records the exact enum type, so Accepts refuses a value of another enum even if the
            // numbers agree.
            Add(std::move(name), ArgKind::Enum, typeid(Arg),
                [method](Component& c, const MethodArg& a) {
                    (static_cast<C&>(c).*method)(static_cast<Arg>(a.asEnum().value));
                });
        } else if constexpr (std::is_pointer_v<Arg>) {
            // An object of another class arrives as null through the dynamic_cast, and the call
            // still happens, so such methods must accept null.
            Add(std::move(name), ArgKind::Object, typeid(void),
                [method](Component& c, const MethodArg& a) {
                    (static_cast<C&>(c).*method)(dynamic_cast<Arg>(a.asObject()));
                });
        } else {
            // The condition depends on Arg, so it fails only when an unsupported type is actually
            // registered.
            static_assert(sizeof(Arg) == 0, "unsupported argument type for a named method");
        }
        return std::move(*this);
    }

    // Searches this table, then the base tables.
    const MethodEntry* Find(std::string_view name) const;

private:
    // Every public overload ends here; entries are appended without a check for duplicates, and
    // Find returns the earliest match.
    void Add(std::string name, ArgKind kind, std::type_index enumType,
             std::function<void(Component&, const MethodArg&)> call);

    const MethodTable* base_;
    // Find returns pointers into this vector, so adding entries after a lookup could leave them
    // dangling.
    std::vector<MethodEntry> entries_;
};

} // namespace engine
