// What the extension knows of the host: its classes and modules, the method
// names it calls, its version, and the constants it reads. Filled once at load,
// before any submodule exists; read-only afterwards.
#pragma once

#include "core/ruby.hpp"

namespace kv {

struct HostClasses {
    VALUE mSketchup = Qnil;
    VALUE mGeom = Qnil;
    VALUE cLanguageHandler = Qnil;
    VALUE cColor = Qnil;
    VALUE cGroup = Qnil;
    VALUE cEntities = Qnil;
    VALUE cEntity = Qnil;
    VALUE cDrawingelement = Qnil;
    VALUE cComponentInstance = Qnil;
    VALUE cComponentDefinition = Qnil;
    VALUE cModel = Qnil;
    VALUE cCamera = Qnil;
    VALUE cText = Qnil;
    VALUE cFace = Qnil;
    VALUE cEdge = Qnil;
    VALUE cConstructionPoint = Qnil;
    VALUE cConstructionLine = Qnil;
    VALUE cMaterial = Qnil;
    VALUE cPoint3d = Qnil;
    VALUE cVector3d = Qnil;
    VALUE cTransformation = Qnil;
    VALUE cBoundingBox = Qnil;
    VALUE cPolygonMesh = Qnil;
};

// Interned method names: ids.to_a, ids.red_set ("red="), ids.perspective_p
// ("perspective?"), ids.move_bang ("move!"), ids.aref ("[]"), ids.mul, ids.plus, ...
struct HostMethodIds {
#define KV_METHOD(field, name) ID field = 0;
#include "core/method_names.def"
#undef KV_METHOD
};

// The seven point classification values, in this order.
enum PointClass {
    kPointUnknown,
    kPointInside,
    kPointOnVertex,
    kPointOnEdge,
    kPointOnFace,
    kPointOutside,
    kPointNotOnPlane,
    kPointClassCount
};

// The ten drawing modes, in this order.
enum DrawMode {
    kGlPoints,
    kGlLines,
    kGlLineStrip,
    kGlLineLoop,
    kGlTriangles,
    kGlTriangleStrip,
    kGlTriangleFan,
    kGlQuads,
    kGlQuadStrip,
    kGlPolygon,
    kDrawModeCount
};

struct HostCache {
    HostClasses classes;
    HostMethodIds ids;
    int major_version = 0;        // Sketchup.version.to_i
    float version_number = 0.0f;  // Sketchup.version.to_f, in single precision
    VALUE point_class[kPointClassCount] = {};
    VALUE draw_mode[kDrawModeCount] = {};
};

extern HostCache host;

// Looks everything up; a missing class, module or constant raises NameError
// out of the load.
void fill_host_cache();

// Host layout thresholds, chosen by the version read at load.
inline bool host_is_qt() { return host.version_number >= 23.0f; }

}  // namespace kv
