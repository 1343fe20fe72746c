#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a corner,
// with as many columns as fit the width unless a column or row count is fixed.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value) { Set(cellSize_, value); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 value) { Set(spacing_, value); }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner value) { Set(startCorner_, value); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis value) { Set(startAxis_, value); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint value) { Set(constraint_, value); }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int value) { Set(constraintCount_, value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;

    void SetCellsAlongAxis(int axis);
};

} // namespace engine
