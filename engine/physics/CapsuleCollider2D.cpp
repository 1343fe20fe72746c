/*
 * Builds a capsule from one circle at each end and a rectangle between them, or from a single
 * circle when there is no straight part.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider2D::SetSize(Vector2 value) {
    size_ = Vector2(std::max(value.x, 0.0f), std::max(value.y, 0.0f));
    MarkShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D value) {
    direction_ = value;
    MarkShapeChanged();
}

void CapsuleCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    // Work in the scaled frame so that the ends stay round under uneven scale.
    float sx = std::sqrt(toBody.a * toBody.a + toBody.c * toBody.c);
    float sy = std::sqrt(toBody.b * toBody.b + toBody.d * toBody.d);
    // A collapsed axis builds nothing and would otherwise divide by zero below.
    if (sx <= 0 || sy <= 0) return;
    // The scale is taken out of the axes here and put into size and center instead, so the radius
    // is not stretched.
    Affine2 rigid{toBody.a / sx, toBody.b / sy, toBody.c / sx, toBody.d / sy, toBody.tx, toBody.ty};
    Vector2 size(size_.x * sx, size_.y * sy);
    Vector2 center(offset().x * sx, offset().y * sy);
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float radius = 0.5f * (vertical ? size.x : size.y);
    // A 0.5 by 1 vertical capsule has radius 0.25 and half 0.25. At x scale 2 the radius is 0.5
    // and half is 0, leaving one circle.
    float half = std::max(0.0f, 0.5f * (vertical ? size.y : size.x) - radius);
    Vector2 axis = vertical ? Vector2(0, 1) : Vector2(1, 0);
    Vector2 side = vertical ? Vector2(1, 0) : Vector2(0, 1);
    AddCircle(out, rigid.Apply(center + axis * half), radius);
    if (half > 0) {
        AddCircle(out, rigid.Apply(center - axis * half), radius);
        AddConvex(out, {rigid.Apply(center + axis * half + side * radius), rigid.Apply(center + axis * half - side * radius),
                        rigid.Apply(center - axis * half - side * radius), rigid.Apply(center - axis * half + side * radius)});
    }
}

} // namespace engine
