#pragma once

#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/rgba_image.h"
#include "sim/unit_type.h"

namespace quarn::testing_models {

// All roster types in roster order, one labelled 96-pixel cell each at unit scale 3.2, drawn from one
// three-quarter view under one sun: the types with a model as their models (wrecked when asked),
// the others as their silhouettes.
struct ContactSheet {
  static constexpr int CELL = 96;
  static constexpr int LABEL = 12;
  static constexpr int COLUMNS = 8;

  struct Cell {
    std::string id;
    std::string builder;     // the base builder, or "silhouette of <arch>" for a type shown as its silhouette
    std::vector<bool> mask;  // the pixels the model covers in its cell, row by row
  };

  RgbaImage image;
  std::vector<Cell> cells;

  static ContactSheet draw(Renderer& renderer, const std::vector<UnitType>& roster, bool wrecked, int cell = CELL);
};

}  // namespace quarn::testing_models
