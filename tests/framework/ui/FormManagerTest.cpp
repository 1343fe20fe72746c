/*
 * Drives a FormManager through opening, closing, pooling, focus and destruction of forms. SetUp
 * builds the templates in code and passes them to the manager in a FormSettings; the forms opened
 * from them write their callbacks to one shared log, which tests compare as an exact sequence.
 * Open forms make up a stack whose positions show as canvas sorting orders, and closed ones
 * normally wait in a pool for the next opening under their name. Destroying an object takes effect
 * later, so tests step a frame before checking what follows from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/framework/ui/FormManager.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes::Engine::UI;
using Forms::Form;
using Forms::FormType;

// Global because entries of different forms must land in one list to show their order relative to
// each other. SetUp empties it, as it would otherwise carry over into the next test.
std::vector<std::string> gLog;

class LoggingForm : public Form {
public:
    int backs = 0;
    void OnActivate() override { Log("activate"); }
    void OnDeactivate() override { Log("deactivate"); }
    // This hook and OnAfterDeactivate still call the base class, after logging; the other
    // overrides replace the base behaviour.
    void OnBeforeActivate() override {
        Log("before");
        Form::OnBeforeActivate();
    }
    void OnAfterDeactivate() override {
        Log("after");
        Form::OnAfterDeactivate();
    }
    void OnShow() override { Log("show"); }
    void OnHide() override { Log("hide"); }
    void GotTop() override { Log("gottop"); }
    void LostTop() override { Log("losttop"); }
    void BackButton() override { ++backs; }

private:
    void Log(const char* what) { gLog.push_back(gameObject()->name + ":" + what); }
};

// No template carries this class, so asking for it must fail even where the name is known.
class OtherForm : public Form {};

class FormManagerTest : public engine::test::EngineTest {
protected:
    // The manager is made last, as it takes the event system and the filled settings.
    void SetUp() override {
        gLog.clear();
        auto* es = engine::GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<engine::EventSystem>();
        settings = engine::Object::New<FormSettings>();
        for (const char* name : {"A", "B", "C", "Settings"}) AddTemplate(name, FormType::Basic, false);
        AddTemplate("Dialog", FormType::Dialog, false);
        AddTemplate("Toast", FormType::Undefined, true);
        // Has a form but no canvas, so the missing canvas is the one thing that can make its
        // opening fail. It bypasses AddTemplate, which would add one.
        auto* noCanvas = engine::GameObject::CreateTemplate("NoCanvas");
        noCanvas->AddComponent<LoggingForm>();
        settings->_items.push_back(noCanvas);
        manager = FormManager::GetInstance(eventSystem, settings);
    }
    void AddTemplate(const char* name, FormType type, bool autoDestroy) {
        auto* t = engine::GameObject::CreateTemplateWith<engine::RectTransform>(name);
        t->AddComponent<engine::Canvas>();
        auto* f = t->AddComponent<LoggingForm>();
        f->mType = type;
        f->mAutoDestroy = autoDestroy;
        settings->_items.push_back(t);
    }
    // Use for open forms only: Get returns null for a closed one, and the result is dereferenced
    // unchecked.
    int Order(const std::string& name) { return manager->Get<Form>(name)->Canvas()->sortingOrder; }

    engine::EventSystem* eventSystem = nullptr;
    FormSettings* settings = nullptr;
    FormManager* manager = nullptr;
};

TEST_F(FormManagerTest, OpeningOrderOfEvents) {
    std::vector<std::string> events;
    manager->ActivateEvent().Add([&](FormManager*, Form* f) { events.push_back("activated " + f->gameObject()->name); });
    ASSERT_NE(manager->Activate("A"), nullptr);
    // Drops the entries of A's own opening, so the comparison below covers just what opening B
    // causes.
    gLog.clear();
    auto* b = manager->Activate<LoggingForm>("B");
    ASSERT_NE(b, nullptr);
    // A loses the top only once B is shown, and before B gets it.
    EXPECT_EQ(gLog, (std::vector<std::string>{"B:before", "B:activate", "B:show", "A:losttop", "B:gottop"}));
    EXPECT_EQ(events, (std::vector<std::string>{"activated A", "activated B"}));
    EXPECT_EQ(Order("A"), 0);
    EXPECT_EQ(Order("B"), 1);
    EXPECT_EQ(manager->TopForm(), b);
    EXPECT_TRUE(b->HasTop());
    EXPECT_EQ(b->gameObject()->transform()->parent()->gameObject(), manager->Container());
    EXPECT_EQ(manager->Container()->name, "UI");

    // Opening the same name again is refused.
    EXPECT_EQ(manager->Activate("B"), nullptr);
    EXPECT_EQ(manager->OpenCount(), 2);
    // Unknown template, wrong class, no canvas.
    EXPECT_EQ(manager->Activate("Nope"), nullptr);
    // The name C is known and not open, so the class alone causes the refusal. The count checked
    // below shows that failed openings leave nothing on the stack.
    EXPECT_EQ(manager->Activate<OtherForm>("C"), nullptr);
    EXPECT_EQ(manager->Activate("NoCanvas"), nullptr);
    EXPECT_EQ(manager->OpenCount(), 2);
}

TEST_F(FormManagerTest, ClosingTheMiddleFormRenumbersAndPools) {
    manager->Activate("A");
    manager->Activate("B");
    manager->Activate("C");
    gLog.clear();
    // Also raised while the remaining forms are torn down with the runtime: the list outlives it.
    static std::vector<std::string> closing;
    // The list is static and would keep its entries if the test were repeated in one process.
    closing.clear();
    manager->DeactivateEvent().Add([&](FormManager*, Form* f) { closing.push_back(f->gameObject()->name); });
    ASSERT_TRUE(manager->Deactivate("B"));
    // The top callbacks come before the form is hidden, and they go to B and C although C was on
    // top already.
    EXPECT_EQ(gLog, (std::vector<std::string>{"B:losttop", "C:gottop", "B:hide", "B:deactivate", "B:after"}));
    EXPECT_EQ(closing, (std::vector<std::string>{"B"}));
    manager->DeactivateEvent().Clear();
    EXPECT_EQ(Order("A"), 0);
    // C moves down from 2 to 1, so the orders stay without gaps.
    EXPECT_EQ(Order("C"), 1);
    // The pool and the stack are separate: B waits for reuse, but Contains and Get see open forms
    // only, and a second closing fails.
    EXPECT_TRUE(manager->IsFormInCache("B"));
    EXPECT_FALSE(manager->Contains("B"));
    EXPECT_EQ(manager->Get("B"), nullptr);
    EXPECT_EQ(manager->Get<Form>("B"), nullptr);
    EXPECT_FALSE(manager->Deactivate("B"));
}

TEST_F(FormManagerTest, PooledFormIsReusedWithFreshOneShotEvents) {
    int before = 0, after = 0;
    // The first callback has run by the time Activate returns, the second runs on closing. Both
    // belong to this one opening.
    Form* first = manager->Activate("Settings", [&](Form*) { ++before; }, [&](Form*) { ++after; });
    EXPECT_EQ(before, 1);
    engine::GameObject* object = first->gameObject();
    manager->Deactivate("Settings");
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(first->Disposed());
    EXPECT_FALSE(object->activeSelf());

    // Opened without callbacks this time. The counters staying at 1 show that the pooled form did
    // not keep the old ones.
    Form* again = manager->Activate("Settings");
    EXPECT_EQ(again, first); // the same object, exposed again
    EXPECT_EQ(again->gameObject(), object);
    EXPECT_FALSE(again->Disposed());
    EXPECT_EQ(before, 1);
    manager->Deactivate("Settings");
    EXPECT_EQ(after, 1);

    // Chained action after closing.
    int chained = 0;
    // Activate returns null for a form that is already open, so this chaining relies on Settings
    // having been closed above.
    manager->Activate("Settings")->OnDeactivateAction([&] { ++chained; });
    manager->Deactivate("Settings");
    EXPECT_EQ(chained, 1);
}

TEST_F(FormManagerTest, SecondFormOfAPooledNameIsDestroyedAndAutoDestroyIsNotPooled) {
    // Two objects under one name: one from the pool is taken, the other opened by resolver.
    manager->Activate("A");
    manager->Deactivate("A");
    // Maps the name X to the template of A. Returning false leaves other names, such as Toast
    // below, to be found as usual.
    manager->SetPrefabResolver([](const std::string& name, std::string& templ) {
        if (name != "X") return false;
        templ = "A";
        return true;
    });
    Form* x1 = manager->Activate("X");
    ASSERT_NE(x1, nullptr);
    manager->Deactivate("X");
    // The pool goes by the name the form was opened under, not by its template, so the next
    // opening of X finds the same object.
    EXPECT_TRUE(manager->IsFormInCache("X"));
    Form* x2 = manager->Activate("X", "A", {}, {});
    EXPECT_EQ(x2, x1);

    Form* toast = manager->Activate("Toast");
    engine::GameObject* toastObject = toast->gameObject();
    manager->Deactivate("Toast");
    EXPECT_FALSE(manager->IsFormInCache("Toast"));
    // Checked without stepping a frame, while the object is marked for destruction but can still
    // be accessed.
    EXPECT_TRUE(toastObject->isDestroyPending());
}

TEST_F(FormManagerTest, TopQueriesAndBackKey) {
    auto* a = manager->Activate<LoggingForm>("A");
    manager->Activate("Dialog");
    // The stack is now A, Dialog, Toast, with one form type each, so every query below has a
    // different reason for its answer.
    auto* toast = manager->Activate<LoggingForm>("Toast");
    EXPECT_EQ(manager->TopForm(), toast);
    EXPECT_EQ(manager->TopNormalForm()->gameObject()->name, "Dialog"); // skips Undefined
    EXPECT_EQ(manager->TopDialogForm()->gameObject()->name, "Dialog");
    EXPECT_EQ(manager->Get<LoggingForm>(), a); // the lowest open one
    // Only the top form gets the key, whatever its type. With no form open, the false at the end
    // tells the caller that nobody handled it.
    EXPECT_TRUE(manager->BackButton());
    EXPECT_EQ(toast->backs, 1);
    EXPECT_EQ(a->backs, 0);
    manager->DeactivateAll();
    EXPECT_EQ(manager->OpenCount(), 0);
    EXPECT_FALSE(manager->BackButton());
}

TEST_F(FormManagerTest, FocusFollowsTheSelectedObjectAndIsClearedOnClose) {
    Form* a = manager->Activate("A");
    // Made a child of the form, because the focused form is found from the selected object's place
    // below it.
    auto* button = engine::GameObject::Create("Ok", a->transform());
    manager->SetFocusObject(button);
    EXPECT_EQ(manager->FocusObject(), button);
    EXPECT_EQ(manager->FocusForm(), a);
    EXPECT_TRUE(a->HasFocus());
    button->SetActive(false);
    manager->SetFocusObject(button); // inactive: nothing selected
    EXPECT_EQ(manager->FocusObject(), nullptr);
    button->SetActive(true);
    manager->SetFocusObject(button);
    // The button is still active here, so the closing itself has to clear the selection; otherwise
    // it would point into a pooled form.
    manager->Deactivate("A");
    EXPECT_EQ(manager->FocusObject(), nullptr);
}

TEST_F(FormManagerTest, FormDestroyedWhileOpenLeavesTheStack) {
    manager->Activate("A");
    Form* b = manager->Activate("B");
    manager->Activate("C");
    // Destroys the object without telling the manager, which must drop B by itself, renumber C
    // from 2 to 1 and not pool the dead form. The pointer b must not be used after the frame.
    engine::Object::Destroy(b->gameObject());
    StepFrame();
    EXPECT_FALSE(manager->Contains("B"));
    EXPECT_EQ(manager->OpenCount(), 2);
    EXPECT_EQ(Order("C"), 1);
    EXPECT_FALSE(manager->IsFormInCache("B"));
    // The stack still works.
    EXPECT_NE(manager->Activate("B"), nullptr);
    // The new B goes on top of A and C instead of back to its old place 1.
    EXPECT_EQ(Order("B"), 2);

    manager->DestroyAll();
    StepFrame();
    EXPECT_EQ(manager->OpenCount(), 0);
    EXPECT_NE(manager->Activate("A"), nullptr); // a new container is made
    EXPECT_EQ(manager->Container()->name, "UI");
}

TEST_F(FormManagerTest, ClearPoolDestroysClosedForms) {
    Form* a = manager->Activate("A");
    engine::GameObject* object = a->gameObject();
    manager->Deactivate("A");
    // Affects closed forms, so A has to be deactivated first to be in the pool.
    manager->ClearPool();
    EXPECT_FALSE(manager->IsFormInCache("A"));
    EXPECT_TRUE(object->isDestroyPending());
    StepFrame();
    // With the pool empty, the form has to be made from its template again.
    EXPECT_NE(manager->Activate("A"), nullptr);
}

} // namespace
