# frozen_string_literal: true

module Sketchup
  # A corner where edges meet. Vertices belong to the geometry of one
  # entities collection and are shared by every edge and face there that
  # ends at that position.
  class Vertex < Entity
    def initialize(owner, position)
      super(owner.model, owner.parent)
      @owner = owner
      @position = position.map(&:to_f)
      @edges = []
    end

    def position
      check_valid!
      Geom::Point3d.new(*@position)
    end

    def edges
      check_valid!
      @edges.dup
    end

    # The faces that use the vertex, each once.
    def faces
      check_valid!
      @edges.flat_map { |e| e.send(:face_list) }.uniq
    end

    def loops
      check_valid!
      faces.flat_map(&:loops).select { |l| l.vertices.include?(self) }
    end

    def used_by?(element)
      check_valid!
      case element
      when Sketchup::Edge then @edges.include?(element)
      when Sketchup::Face then faces.include?(element)
      else false
      end
    end

    def common_edge(other)
      check_valid!
      @edges.find { |e| e.send(:other_end, self).equal?(other) }
    end

    private

    # Coordinates as a plain Array, for the geometry code.
    def xyz
      @position
    end

    def edge_list
      @edges
    end
  end
end
