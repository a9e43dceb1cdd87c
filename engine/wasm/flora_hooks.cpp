/*
 * Turns the functions lent by JavaScript into the C++ callbacks a drawing runs: a point test per
 * mask and one paint for flower parts. All of them share the one failure string of the hooks, so
 * the first message written stops further calls from masks and paint alike. The paint callback
 * sends a part's numbers and the context across, then reads the answer back as scene ops.
 */
#include "wasm/flora_hooks.hpp"

#include <memory>
#include <string>

#include "wasm/flora_part_data.hpp"
#include "wasm/flora_scene_json.hpp"

namespace quillora::flora::wasm {
namespace {

using emscripten::val;

std::function<bool(double, double)> mask_test(val test, std::shared_ptr<std::string> failure) {
  return [test = std::move(test), failure = std::move(failure)](double x, double y) {
    // After a failure the drawing is lost: no more calls into JavaScript.
    if (!failure->empty()) return false;
    const val answer = test(x, y);
    if (answer.isString()) {
      *failure = answer.as<std::string>();
      return false;
    }
    // Only the boolean true passes: a truthy answer such as 1 gives false.
    return answer.isTrue();
  };
}

std::function<void(const FlowerPart&, PaintContext&, std::vector<SceneOp>&)> material_paint(val paint, std::shared_ptr<std::string> failure) {
  // The context's JavaScript form, made with the first part: it is the same for every part of a drawing.
  auto context_value = std::make_shared<val>(val::undefined());
  // The captures are const inside the lambda, so the cached context sits behind a shared pointer,
  // which copies of the function also share.
  return [paint = std::move(paint), failure = std::move(failure), context_value](
             const FlowerPart& part, PaintContext& context, std::vector<SceneOp>& out) {
    if (!failure->empty()) return;
    if (context_value->isUndefined())
      *context_value = val::global("JSON").call<val>("parse", paint_context_json(context));
    const std::vector<double> numbers = part_numbers(part);
    // A copy: the view into the module's memory dies with `numbers`.
    const val data = val::global("Float64Array").new_(emscripten::typed_memory_view(numbers.size(), numbers.data()));
    const val answer = paint(part.kind, part.ink, data, context.rng.base(), *context_value);
    // A string means success here, unlike a mask's answer: it holds the ops as JSON, and anything
    // else is taken as a failure.
    if (!answer.isString()) {
      const val error = answer["error"];
      *failure = error.isString() ? error.as<std::string>() : std::string("flora: a material's paint failed");
      return;
    }
    Result<std::vector<SceneOp>> ops = ops_from_json(answer.as<std::string>());
    if (!ops.has_value()) {
      *failure = ops.error;
      return;
    }
    // Reached only once the whole list has parsed, so a part that fails adds nothing to `out`.
    for (SceneOp& op : *ops.value) out.push_back(std::move(op));
  };
}

}  // namespace

FloraHooks hooks_from(const val& lent) {
  FloraHooks hooks;
  if (lent.isUndefined() || lent.isNull()) return hooks;
  const val masks = lent["masks"];
  if (masks.isArray()) {
    const auto n = masks["length"].as<unsigned>();
    for (unsigned k = 0; k < n; ++k) hooks.masks.push_back(mask_test(masks[k], hooks.failure));
  }
  const val paint = lent["paint"];
  if (!paint.isUndefined() && !paint.isNull()) hooks.paint = material_paint(paint, hooks.failure);
  return hooks;
}

}  // namespace quillora::flora::wasm
