# frozen_string_literal: true

module Sketchup
  # The entities of a model or of a component definition, in the order they
  # were added. Edges and faces here share their vertices: points closer
  # than the tolerance are one vertex, and faces added with common corners
  # share the edge between them.
  class Entities
    include ItemCollection
    private_class_method :new

    C = KavroSim::Host::Coord
    private_constant :C

    def initialize(model, parent)
      @model = model
      @parent = parent
      @items = []
      @vertices = []
    end

    attr_reader :model

    # The Model or ComponentDefinition that owns these entities.
    attr_reader :parent


    def at(index)
      @items[Integer(index)]
    end
    alias [] at

    def to_a
      @items.dup
    end

    # add_face(p1, p2, p3, ...), add_face([p1, p2, p3, ...]) or
    # add_face(edges): a face from at least three distinct coplanar points
    # that bound a simple polygon. Its normal follows the right-hand rule of
    # the points' order, except that a face lying on the ground plane
    # (z = 0) faces down. Answers the face, or nil when the points cross
    # themselves.
    def add_face(*args)
      args = args.first if args.size == 1 && args.first.is_a?(Array) && !C.point?(args.first)
      points = if !args.empty? && args.all? { |a| a.is_a?(Sketchup::Edge) }
                 points_of_edge_chain(args)
               else
                 args.map { |a| C.xyz(a) }
               end
      build_face(points)
    end

    # add_edges(p1, p2, ...) or add_edges([p1, p2, ...]): the edges of the
    # open polyline through the points. An edge that passes through an
    # existing vertex is split there. Answers the edges.
    def add_edges(*args)
      args = args.first if args.size == 1 && args.first.is_a?(Array) && !C.point?(args.first)
      raise ArgumentError, "Not enough points: at least 2 required" if args.size < 2

      points = args.map { |a| C.xyz(a) }
      created = []
      edges = []
      points.each_cons(2) do |p, q|
        next if C.same_point?(p, q)

        _chain, chain_edges, new_edges = add_segment(p, q)
        edges.concat(chain_edges)
        created.concat(new_edges)
      end
      refresh_faces_for(created)
      edges.select(&:valid?)
    end

    # The edge from one point to another, or nil when they coincide.
    def add_line(point1, point2)
      p = C.xyz(point1)
      q = C.xyz(point2)
      return nil if C.same_point?(p, q)

      add_edges(p, q).first
    end

    # add_group: an empty group. add_group(entities...) or
    # add_group([entities]): a group that takes those entities (all of them
    # in this collection) out of it; a face brings its edges, and an edge
    # still used outside the group is copied instead of moved.
    def add_group(*entities)
      entities = entities.flatten
      entities.each do |e|
        unless e.is_a?(Sketchup::Drawingelement) && e.valid? && @items.include?(e)
          raise ArgumentError, "The entities must belong to the entities collection the group is added to"
        end
      end
      definition = @model.definitions.send(:add_group_definition)
      group = insert(Group.send(:new, self, definition))
      move_into(definition.entities, entities.uniq) unless entities.empty?
      group
    end

    # A new instance of a definition placed by a transformation; a group's
    # definition gives a group.
    def add_instance(definition, transformation)
      unless definition.is_a?(Sketchup::ComponentDefinition)
        raise TypeError, "wrong argument type (expected Sketchup::ComponentDefinition)"
      end
      raise TypeError, "reference to deleted ComponentDefinition" unless definition.valid?

      t = C.transformation(transformation)
      if @parent.is_a?(Sketchup::ComponentDefinition) && (definition.equal?(@parent) || nests?(definition, @parent))
        raise ArgumentError, "A definition cannot hold an instance of itself"
      end

      klass = definition.group? ? Group : ComponentInstance
      insert(klass.send(:new, self, definition, t))
    end

    def add_cpoint(point)
      insert(ConstructionPoint.send(:new, self, C.xyz(point)))
    end

    # add_cline(start, end): a guide line between two points;
    # add_cline(point, vector): an infinite guide line.
    def add_cline(start_point, end_or_vector, stipple = "-")
      p = C.xyz(start_point)
      line = if end_or_vector.is_a?(Geom::Vector3d)
               ConstructionLine.send(:new, self, p, C.xyz(end_or_vector))
             else
               q = C.xyz(end_or_vector)
               raise ArgumentError, "The points are the same" if C.same_point?(p, q)

               ConstructionLine.send(:new, self, p, C.sub(q, p), p, q)
             end
      line.stipple = stipple
      insert(line)
    end

    # A text attached to a point, with a leader along the vector (a zero
    # vector: no leader).
    def add_text(text, point, vector)
      raise TypeError, "wrong argument type (expected String)" unless text.respond_to?(:to_str)

      point = point.position if point.is_a?(Sketchup::Vertex)
      insert(Text.send(:new, self, text.to_str, C.xyz(point), C.xyz(vector, "Geom::Vector3d")))
    end

    # Erases the given entities (one, several, or an Array of them).
    def erase_entities(*entities)
      entities.flatten.each { |e| e.erase! if e.valid? && @items.include?(e) }
      nil
    end

    def clear!
      @items.dup.each { |e| e.erase! if e.valid? }
      true
    end

    # The short form: the default would list every entity.
    def inspect
      to_s
    end

    private

    def vertex_list
      @vertices
    end

    def insert(entity)
      @items << entity
      entity
    end

    def nests?(definition, target)
      definition.entities.each do |e|
        next unless e.is_a?(Sketchup::Group) || e.is_a?(Sketchup::ComponentInstance)

        d = e.send(:placed_definition)
        return true if d.equal?(target) || nests?(d, target)
      end
      false
    end

    # The corners of a closed chain of edges, in chain order.
    def points_of_edge_chain(edges)
      rest = edges.dup
      first = rest.shift
      chain = [first.start, first.end]
      until rest.empty?
        nxt = rest.find { |e| e.start.equal?(chain.last) || e.end.equal?(chain.last) }
        raise ArgumentError, "The edges do not form a closed loop" unless nxt

        rest.delete(nxt)
        chain << (nxt.start.equal?(chain.last) ? nxt.end : nxt.start)
      end
      raise ArgumentError, "The edges do not form a closed loop" unless chain.last.equal?(chain.first)

      chain[0...-1].map { |v| v.send(:xyz) }
    end
  end
end
