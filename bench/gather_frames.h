#pragma once

#include <benchmark/benchmark.h>

#include "platform/node.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace quarn {

// The renderer's own CPU work per frame without the GL driver: walking the tree under `root` into
// draw items, once per iteration.
inline void gather_every_iteration(benchmark::State& state, Node& root) {
  for (auto _ : state) {
    RenderList list;
    Renderer::gather(root, list);
    benchmark::DoNotOptimize(list.draws.data());
  }
}

}  // namespace quarn
