#pragma once
// Classes whose instances the codecs may write and read as class objects. Decoding only ever creates
// instances of classes registered here; a module or type name in the data never selects other code.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "src/foundation/Value.h"

// Base of every encodable class; the registry finds a live object's class by its dynamic type.
class ClassObject {
public:
    virtual ~ClassObject() = default;
};

struct FieldInfo {
    std::u16string name;
    std::function<Value(const ClassObject&)> get;
    std::function<void(ClassObject&, const Value&)> set;  // throws ValueCastError on a value of another kind
};

struct ClassInfo {
    std::u16string moduleName;  // e.g. u"Assembly-CSharp"
    std::u16string fullName;    // namespace included, e.g. u"Game.Shapes.Level"
    std::vector<FieldInfo> fields;  // public serialised fields, in the class's own order
    std::function<ObjectPtr()> create;
    std::type_index type = typeid(void);

    const FieldInfo* field(std::u16string_view name) const;
};

// Field accessor of a data member; the member type needs a ValueTraits specialisation (scalars,
// std::u16string, std::string, Value, containers, std::vector of elements, std::shared_ptr of a
// registered class).
template <class T, class M>
FieldInfo Field(std::u16string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [member](const ClassObject& o) { return ValueTraits<M>::make(static_cast<const T&>(o).*member); };
    f.set = [member](ClassObject& o, const Value& v) {
        if constexpr (std::is_same_v<M, Value>) {
            static_cast<T&>(o).*member = v;
        } else {
            if (v.isNull()) {
                static_cast<T&>(o).*member = M{};
            } else {
                if (!ValueTraits<M>::is(v))
                    throw ValueCastError(std::string("field does not take a value of kind ") + Value::KindName(v.kind()));
                static_cast<T&>(o).*member = ValueTraits<M>::get(v);
            }
        }
    };
    return f;
}

class ClassRegistry {
public:
    // Registers T (default-constructible, derived from ClassObject). Registering the same names or the
    // same C++ type again replaces the earlier entry. Returns the stored description.
    template <class T>
    static const ClassInfo& Register(std::u16string moduleName, std::u16string fullName, std::vector<FieldInfo> fields) {
        static_assert(std::is_base_of_v<ClassObject, T>, "registered classes derive from ClassObject");
        ClassInfo info;
        info.moduleName = std::move(moduleName);
        info.fullName = std::move(fullName);
        info.fields = std::move(fields);
        info.create = [] { return ObjectPtr(std::make_shared<T>()); };
        info.type = typeid(T);
        return Add(std::move(info));
    }

    // nullptr when not registered.
    static const ClassInfo* Find(std::u16string_view moduleName, std::u16string_view fullName);
    static const ClassInfo* FindByName(std::u16string_view fullName);
    static const ClassInfo* Of(const ClassObject& object);
    template <class T>
    static const ClassInfo* Of() { return FindType(typeid(T)); }

private:
    static const ClassInfo& Add(ClassInfo info);
    static const ClassInfo* FindType(std::type_index type);
};
