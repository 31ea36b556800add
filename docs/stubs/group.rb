module KAVRO
  # Groups and components: their definitions and entities, what their edges,
  # faces and construction geometry hold (at any depth, placed by their
  # transformations), triangle meshes, the centre of mass, and copies and
  # splits that keep what a block accepts.
  #
  # The walking functions visit a container's entities in order and enter
  # nested groups and component instances where they stand (depth first)
  # when +recursive+; a block, when given, decides which are entered. Errors
  # of the host's API raised during a walk propagate unchanged.
  #
  # @example
  #   group = Sketchup.active_model.entities.add_group
  #   group.entities.add_face([0, 0, 0], [10, 0, 0], [10, 10, 0], [0, 10, 0])
  #   KAVRO::Group.get_faces(group).size                # => 1
  #   KAVRO::Group.calc_centre_of_mass(group).to_a      # => [5.0, 5.0, 0.0]
  module Group
    # The definition of a group or component instance.
    # @param entity [Sketchup::Entity]
    # @return [Sketchup::ComponentDefinition, nil] +nil+ for anything without one
    def self.get_definition(entity); end

    # The entities of a group or definition, or of a component instance's
    # definition.
    # @param entity [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition]
    # @return [Sketchup::Entities]
    def self.get_entities(entity); end

    # A bounding box holding both ends of every edge.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Geom::BoundingBox] a new box
    def self.get_bounding_box_from_edges(container, recursive = true, transformation = nil); end

    # A bounding box holding every corner of every face.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Geom::BoundingBox] a new box
    def self.get_bounding_box_from_faces(container, recursive = true, transformation = nil); end

    # The ends of every edge.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Array(Geom::Point3d, Geom::Point3d)>] [start, end] per edge
    def self.get_edges(container, recursive = true, transformation = nil); end

    # The ends of every edge, in one flat list.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Geom::Point3d>] start and end of each edge in turn
    def self.get_vertices_from_edges(container, recursive = true, transformation = nil); end

    # The corners of every face, in the order of its vertices.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Array<Geom::Point3d>>] one Array per face
    def self.get_faces(container, recursive = true, transformation = nil); end

    # The corners of every face, in one flat list.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Geom::Point3d>]
    def self.get_vertices_from_faces(container, recursive = true, transformation = nil); end

    # The corners of the faces of each container visited, one list per container (nested containers before their parent).
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Array<Geom::Point3d>>]
    def self.get_vertices_from_faces2(container, recursive = true, transformation = nil); end

    # The positions of construction points and the ends of construction lines (an unbounded end is left out).
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Geom::Point3d>]
    def self.get_construction(container, recursive = true, transformation = nil); end

    # The triangles of every face (the host's face meshes), reversed in a mirrored container so they keep facing out.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Array<Geom::Point3d>>] one point list per triangle
    def self.get_polygons_from_faces(container, recursive = true, transformation = nil); end

    # The triangles of every face in one polygon mesh.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Geom::PolygonMesh] a new mesh
    def self.get_triangular_mesh(container, recursive = true, transformation = nil); end

    # One polygon mesh per connected set of faces within each container visited.
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Array<Geom::PolygonMesh>]
    def self.get_triangular_meshes(container, recursive = true, transformation = nil); end

    # The surface centroid: the area-weighted centre of the triangles of all faces (a shell of uniform density, not the enclosed volume).
    # @param container [Sketchup::Group, Sketchup::ComponentInstance, Sketchup::ComponentDefinition] or anything that answers +entities+
    # @param recursive [Boolean] whether nested groups and instances are entered (unless +nil+ or +false+)
    # @param transformation [Geom::Transformation, nil] applied to every point (+nil+: none; nested containers add their own)
    # @yield [entity] each nested group or instance before it is entered, when a block is given
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to enter it
    # @return [Geom::Point3d] the origin when there are no faces
    def self.calc_centre_of_mass(container, recursive = true, transformation = nil); end

    # Copies a group or component instance into an entities collection as a
    # new instance of its definition, with its material, layer, name,
    # visibility and shadow settings. With a block, the copy is made unique and only the nested
    # groups and instances the block accepts are kept (pruned in turn when
    # +recursive+). Should the block or the host leave before the copy is
    # done (an exception, +throw+ or +break+), the copy is erased first.
    # @param entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @param entities [Sketchup::Entities] where the copy goes
    # @param transformation [Geom::Transformation, nil] its placement; +nil+ for the entity's own
    # @param recursive [Boolean] whether the block is asked about deeper levels too
    # @yield [entity] each nested group or instance of the copy
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to keep it
    # @return [Sketchup::Group, Sketchup::ComponentInstance, nil] the copy; +nil+ when nothing was left
    #   of it (it is then erased)
    def self.copy(entity, entities, transformation = nil, recursive = true); end

    # Splits a group or component instance along a plane into two new
    # instances (with its material, layer, name, visibility and shadow
    # settings), each cut and kept on one side of the plane (the cut line
    # included). The entity itself is left as it was. A block selects nested
    # groups and instances as for {copy}.
    # @param entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @param point [Geom::Point3d, Array(Numeric, Numeric, Numeric)] a point of the plane
    # @param normal [Geom::Vector3d, Array(Numeric, Numeric, Numeric)] the plane's normal (only its
    #   direction counts)
    # @param entities [Sketchup::Entities] where the parts go
    # @param transformation [Geom::Transformation, nil] their placement; +nil+ for the entity's own
    # @param recursive [Boolean] whether the block is asked about deeper levels too
    # @yield [entity] each nested group or instance of a part
    # @yieldparam entity [Sketchup::Group, Sketchup::ComponentInstance]
    # @yieldreturn [Boolean] truthy to keep it
    # @return [Array(Sketchup::ComponentInstance, Sketchup::ComponentInstance)] the part on the side
    #   the normal points away from, then the other; +nil+ for a part with nothing left
    # @raise [ArgumentError] "Expected a non-zero normal!" (before the model changes)
    def self.split(entity, point, normal, entities, transformation = nil, recursive = true); end
  end
end
