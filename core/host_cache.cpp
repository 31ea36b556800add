#include "core/host_cache.hpp"

namespace kv {

HostCache host;

namespace {

VALUE const_at(VALUE scope, const char* name) { return rb_const_get_at(scope, rb_intern(name)); }

void look_up_classes(HostClasses& c) {
    c.mSketchup = rb_const_get(rb_cObject, rb_intern("Sketchup"));
    c.cColor = const_at(c.mSketchup, "Color");
    c.cGroup = const_at(c.mSketchup, "Group");
    c.cEntities = const_at(c.mSketchup, "Entities");
    c.cEntity = const_at(c.mSketchup, "Entity");
    c.cDrawingelement = const_at(c.mSketchup, "Drawingelement");
    c.cComponentInstance = const_at(c.mSketchup, "ComponentInstance");
    c.cComponentDefinition = const_at(c.mSketchup, "ComponentDefinition");
    c.cModel = const_at(c.mSketchup, "Model");
    c.cCamera = const_at(c.mSketchup, "Camera");
    c.cText = const_at(c.mSketchup, "Text");
    c.cFace = const_at(c.mSketchup, "Face");
    c.cEdge = const_at(c.mSketchup, "Edge");
    c.cConstructionPoint = const_at(c.mSketchup, "ConstructionPoint");
    c.cConstructionLine = const_at(c.mSketchup, "ConstructionLine");
    c.cMaterial = const_at(c.mSketchup, "Material");
    c.cLanguageHandler = rb_const_get(rb_cObject, rb_intern("LanguageHandler"));
    c.mGeom = rb_const_get(rb_cObject, rb_intern("Geom"));
    c.cPoint3d = const_at(c.mGeom, "Point3d");
    c.cVector3d = const_at(c.mGeom, "Vector3d");
    c.cTransformation = const_at(c.mGeom, "Transformation");
    c.cBoundingBox = const_at(c.mGeom, "BoundingBox");
    c.cPolygonMesh = const_at(c.mGeom, "PolygonMesh");
}

void intern_method_names(HostMethodIds& ids) {
#define KV_METHOD(field, name) ids.field = rb_intern(name);
#include "core/method_names.def"
#undef KV_METHOD
}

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
        h.point_class[i] =
            h.major_version <= 8 ? INT2FIX(early_values[i]) : const_at(h.classes.cFace, names[i]);
    }
}

void read_draw_modes(HostCache& h) {
    static const char* const names[kDrawModeCount] = {
        "GL_POINTS",         "GL_LINES",        "GL_LINE_STRIP", "GL_LINE_LOOP",  "GL_TRIANGLES",
        "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",      "GL_QUAD_STRIP", "GL_POLYGON"};
    for (int i = 0; i < kDrawModeCount; ++i) h.draw_mode[i] = rb_const_get(rb_cObject, rb_intern(names[i]));
}

}  // namespace

void fill_host_cache() {
    look_up_classes(host.classes);
    intern_method_names(host.ids);
    read_version(host);
    read_point_classes(host);
    read_draw_modes(host);
}

}  // namespace kv
