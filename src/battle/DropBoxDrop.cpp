/*
 * Runs a loot drop from throw to disappearance. Start picks the model and colours for the type and
 * grade and throws the object; Update spins it until its height reaches 0, then settles it, spawns
 * dust and a label, and schedules the shrink that destroys it. The type, grade, name and count
 * must be set before Start, which reads the first two once; the label reads them at landing.
 */
#include "battle/DropBoxDrop.h"

#include "battle/DropTextCanvas.h"
#include "battle/Toss.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Visual.h"

DropBoxDrop::DropBoxDrop() {
    RegisterOp("GoUpAndDissolve", [this] { GoUpAndDissolve(); });
}

void DropBoxDrop::Start() {
    // With "item" the parts model is hidden and with "parts" the item model; for another type both
    // stay as they are.
    if (type == "item") {
        if (partsModel) partsModel->SetActive(false);
    } else if (type == "parts") {
        if (itemModel) itemModel->SetActive(false);
    }
    if (colorGrade == "gray")
        shiningColor = grayColor;
    else if (colorGrade == "green")
        shiningColor = greenColor;
    else if (colorGrade == "blue")
        shiningColor = blueColor;
    else if (colorGrade == "purple")
        shiningColor = purpleColor;
    else if (colorGrade == "orange")
        shiningColor = orangeColor;
    if (shining) shining->Play();
    if (auto* v = GetComponent<eng::Visual>()) {
        v->look = type == "parts" ? "drop_parts" : "drop_item";
        v->variant = colorGrade;
    }
    Toss::Throw(gameObject(), GetComponent<eng::Rigidbody>(), healthKitDropRadius, healthKitDropTime);
    spin_ = eng::Random::Range(20.f, 150.f);
}

// Parts show their count, so 3 gives "+3 Crafting Parts"; other types show the item name without a
// count.
std::string DropBoxDrop::LabelText() const {
    if (type == "parts")
        return std::string(1, '+').append(std::to_string(itemsCount)).append(" Crafting Parts");
    return itemName;
}

eng::Color DropBoxDrop::LabelColor() const {
    if (colorGrade == "green") return {0, 1, 0, 1};
    if (colorGrade == "blue") return {0, 1, 1, 1};
    if (colorGrade == "purple") return purpleColor;
    if (colorGrade == "orange") return orangeColor;
    return eng::Color::White();
}

void DropBoxDrop::Update() {
    if (isFalled) return;
    transform().Rotate({0, spin_ * eng::Time::deltaTime(), 0});
    // Landing is the first frame at or below height 0, and isFalled makes the steps below run
    // once.
    if (transform().position().y > 0) return;
    isFalled = true;
    if (auto* v = GetComponent<eng::Visual>()) v->grounded = true;
    Toss::Settle(gameObject(), GetComponent<eng::Rigidbody>());
    const eng::Vec3 at = transform().position();
    if (landingDust) eng::Instantiate(landingDust, nullptr, at);
    if (eng::GameObject* l = Toss::MakeLabel(label, at, labelHeight))
        if (auto* c = l->GetComponent<DropTextCanvas>(); c && c->text) {
            c->text->text = LabelText();
            c->text->color = LabelColor();
        }
    // The shrink starts 1.5 s after landing and takes 0.3 s, so the drop is gone after about 1.8
    // s.
    Invoke("GoUpAndDissolve", 1.5f);
}

void DropBoxDrop::GoUpAndDissolve() {
    // The callback looks the object up again through this reference and does nothing if it is
    // already gone.
    eng::Ref<eng::GameObject> self(&gameObject());
    t1 = eng::Tweens::Scale(transform(), 0.01f, 0.3f);
    t1->SetEase(eng::Ease::Linear).OnComplete([self] {
        if (auto* g = self.Get()) eng::Destroy(*g);
    });
}

void DropBoxDrop::OnDestroy() {
    // The scale tween works on this object's transform, so it must not outlive the object.
    if (t1) t1->Kill();
    if (t2) t2->Kill();
}
