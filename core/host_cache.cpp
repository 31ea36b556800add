/*
 * Fills one process-wide record with the host's classes, method IDs, version and constants. The
 * steps of fill_host_cache depend on each other: the version is read by calling Sketchup through
 * the interned IDs, and the point classes need both the version and the Face class. Each VALUE is
 * stored through keep, so the collector knows its slot; once a filling has completed, a later one
 * only overwrites the slots.
 */
#include "core/host_cache.hpp"

#include "core/gc_root.hpp"

namespace kv {

HostCache host;

namespace {

// rb_const_get_at searches scope itself and neither its ancestors nor Object, so a top-level
// constant of the same name is not taken by mistake.
VALUE const_at(VALUE scope, const char* name) { return rb_const_get_at(scope, rb_intern(name)); }

// Every value of the cache is kept in a slot registered as a root before it
// is filled: a plug-in may remove a host constant (the class would be freed
// under us) and compaction would move it.
// The slots are registered on the first filling only.
bool slots_pinned = false;

// The slot is registered while it still holds nil, or 0 (Ruby's false) in the two arrays; the
// collector ignores both, so it finds a valid VALUE at any moment.
void keep(VALUE& slot, VALUE value) {
    if (!slots_pinned) pin_root(&slot);
    slot = value;
}

void look_up_classes(HostClasses& c) {
    keep(c.mSketchup, rb_const_get(rb_cObject, rb_intern("Sketchup")));
    keep(c.cColor, const_at(c.mSketchup, "Color"));
    keep(c.cGroup, const_at(c.mSketchup, "Group"));
    keep(c.cEntities, const_at(c.mSketchup, "Entities"));
    keep(c.cEntity, const_at(c.mSketchup, "Entity"));
    keep(c.cDrawingelement, const_at(c.mSketchup, "Drawingelement"));
    keep(c.cComponentInstance, const_at(c.mSketchup, "ComponentInstance"));
    keep(c.cComponentDefinition, const_at(c.mSketchup, "ComponentDefinition"));
    keep(c.cModel, const_at(c.mSketchup, "Model"));
    keep(c.cCamera, const_at(c.mSketchup, "Camera"));
    keep(c.cText, const_at(c.mSketchup, "Text"));
    keep(c.cFace, const_at(c.mSketchup, "Face"));
    keep(c.cEdge, const_at(c.mSketchup, "Edge"));
    keep(c.cConstructionPoint, const_at(c.mSketchup, "ConstructionPoint"));
    keep(c.cConstructionLine, const_at(c.mSketchup, "ConstructionLine"));
    keep(c.cMaterial, const_at(c.mSketchup, "Material"));
    keep(c.cLanguageHandler, rb_const_get(rb_cObject, rb_intern("LanguageHandler")));
    keep(c.mGeom, rb_const_get(rb_cObject, rb_intern("Geom")));
    keep(c.cPoint3d, const_at(c.mGeom, "Point3d"));
    keep(c.cVector3d, const_at(c.mGeom, "Vector3d"));
    keep(c.cTransformation, const_at(c.mGeom, "Transformation"));
    keep(c.cBoundingBox, const_at(c.mGeom, "BoundingBox"));
    keep(c.cPolygonMesh, const_at(c.mGeom, "PolygonMesh"));
}

void intern_method_names(HostMethodIds& ids) {
#define KV_METHOD(field, name) ids.field = rb_intern(name);
#include "core/method_names.def"
#undef KV_METHOD
}

// For a version String such as "23.1.340", to_i gives 23 and to_f gives 23.1, because the
// conversion stops at the second dot.
void read_version(HostCache& h) {
    VALUE version = rb_funcall(h.classes.mSketchup, h.ids.version, 0);
    h.major_version = NUM2INT(rb_funcall(version, h.ids.to_i, 0));
    h.version_number = static_cast<float>(NUM2DBL(rb_funcall(version, h.ids.to_f, 0)));
}

void read_point_classes(HostCache& h) {
    static const char* const names[kPointClassCount] = {"PointUnknown",   "PointInside", "PointOnVertex",
                                                        "PointOnEdge",    "PointOnFace", "PointOutside",
                                                        "PointNotOnPlane"};
    static const int early_values[kPointClassCount] = {0, 1, 2, 4, 8, 16, 32};
    for (int i = 0; i < kPointClassCount; ++i) {
        // Up to major version 8 the fixed integers are used and Face is not asked: kPointOnEdge is
        // index 3 and gives 4. From 9 on the same index gives Face::PointOnEdge, so both tables
        // must keep the order of PointClass.
        keep(h.point_class[i], h.major_version <= 8 ? INT2FIX(early_values[i]) : const_at(h.classes.cFace, names[i]));
    }
}

void read_draw_modes(HostCache& h) {
    // The order must match DrawMode, whose values index draw_mode.
    static const char* const names[kDrawModeCount] = {
        "GL_POINTS",         "GL_LINES",        "GL_LINE_STRIP", "GL_LINE_LOOP",  "GL_TRIANGLES",
        "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",      "GL_QUAD_STRIP", "GL_POLYGON"};
    for (int i = 0; i < kDrawModeCount; ++i) keep(h.draw_mode[i], rb_const_get(rb_cObject, rb_intern(names[i])));
}

}  // namespace

void fill_host_cache() {
    look_up_classes(host.classes);
    intern_method_names(host.ids);
    read_version(host);
    read_point_classes(host);
    read_draw_modes(host);
    // One flag covers all the slots, so it is set last; set sooner, it would leave the slots
    // filled after it unregistered.
    slots_pinned = true;
}

}  // namespace kv
