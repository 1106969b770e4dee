/*
 * Ties each collider type's content name to a function that reads its fields into the component.
 * The quoted names are the content format, so they must match what the files use.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace qv {

void PhysicsContent::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, FieldReader& f) {
        f.Read("offset", c.offset);
        f.Read("size", c.size);
    });
    registry.Register<PolygonCollider2D>("PolygonCollider2D", [](PolygonCollider2D& c, FieldReader& f) {
        f.Read("offset", c.offset);
        f.Read("points", c.points);
    });
}

} // namespace qv
