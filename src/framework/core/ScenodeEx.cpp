/*
 * Searches the scene tree and reads or changes an object's place among its siblings. Name searches
 * either wrap the name in a predicate or compare the direct children, and both ways end in
 * NameMatches. Walks follow the transform's child list, so sibling order decides which of several
 * matches wins. No check for active objects is made here.
 */
#include "src/framework/core/ScenodeEx.h"

#include "engine/text/CaseFold.h"

namespace Game::Shapes::Engine::Common {

bool ScenodeEx::NameMatches(std::string_view a, std::string_view b, bool ignoreCase) {
    // When case is ignored, the folded forms of both names must be equal; otherwise the characters
    // must match exactly.
    return ignoreCase ? engine::text::FoldCase(a) == engine::text::FoldCase(b) : a == b;
}

engine::GameObject* ScenodeEx::FindRecursive(engine::GameObject* theObject, std::string_view theName, bool theIgnoreCase) {
    return FindRecursive(theObject, [&](engine::GameObject* go) { return NameMatches(go->name, theName, theIgnoreCase); });
}

engine::GameObject* ScenodeEx::FindRecursive(engine::GameObject* theObject, const Predicate& thePredicate) {
    if (!theObject) return nullptr;
    if (thePredicate(theObject)) return theObject;
    // With children B and C under A, and D under B, the order tested is A, B, D, C; the first
    // match ends the walk.
    for (engine::Transform* child : theObject->transform()->children())
        if (engine::GameObject* found = FindRecursive(child->gameObject(), thePredicate)) return found;
    return nullptr;
}

engine::GameObject* ScenodeEx::FindChild(engine::GameObject* theObject, const Predicate& thePredicate) {
    if (!theObject) return nullptr;
    if (thePredicate(theObject)) return theObject;
    for (engine::Transform* child : theObject->transform()->children())
        if (thePredicate(child->gameObject())) return child->gameObject();
    return nullptr;
}

engine::GameObject* ScenodeEx::FindChild(engine::GameObject* theObject, std::string_view theName, bool theIgnoreCase) {
    if (!theObject) return nullptr;
    for (engine::Transform* child : theObject->transform()->children())
        if (NameMatches(child->gameObject()->name, theName, theIgnoreCase)) return child->gameObject();
    return nullptr;
}

engine::GameObject* ScenodeEx::FirstChild(engine::GameObject* o) {
    return o && o->transform()->childCount() > 0 ? o->transform()->GetChild(0)->gameObject() : nullptr;
}

engine::GameObject* ScenodeEx::LastChild(engine::GameObject* o) {
    // The count is tested first because an object without children would otherwise ask for index
    // -1.
    return o && o->transform()->childCount() > 0 ? o->transform()->GetChild(o->transform()->childCount() - 1)->gameObject()
                                                 : nullptr;
}

engine::GameObject* ScenodeEx::GetParent(engine::GameObject* o) {
    return o && o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr;
}

int ScenodeEx::GetSiblingIndex(engine::GameObject* o) { return o ? o->transform()->GetSiblingIndex() : -1; }

void ScenodeEx::SetSiblingIndex(engine::GameObject* o, int i) {
    if (o) o->transform()->SetSiblingIndex(i);
}

engine::GameObject* ScenodeEx::GetChild(engine::GameObject* o, int i) {
    // With three children, indexes 0 to 2 give an object, while -1 and 3 give null without
    // reaching GetChild.
    return o && i >= 0 && i < o->transform()->childCount() ? o->transform()->GetChild(i)->gameObject() : nullptr;
}

int ScenodeEx::GetChildCount(engine::GameObject* o) { return o ? o->transform()->childCount() : 0; }

} // namespace Game::Shapes::Engine::Common
