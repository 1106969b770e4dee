/*
 * Finds a graphic's canvas and rectangle afresh at each call, through its game object and parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qv {

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect Graphic::canvasRect() const { return CanvasRectOf(gameObject()); }

} // namespace qv
