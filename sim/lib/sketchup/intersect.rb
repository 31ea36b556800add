# frozen_string_literal: true

module Sketchup
  class Entities
    # Cuts these entities' faces with other faces:
    #
    #   intersect_with(recurse, transformation1, entities1, transformation2,
    #                  hidden, entities2)
    #
    # transformation1 carries these entities into the coordinates where the
    # others (entities2: one entity or an Array of them — faces, groups,
    # component instances, or an Entities) stand. The lines where faces of
    # the two sides cross are added as edges to entities1, carried there by
    # the inverse of transformation2, and the faces of entities1 they run
    # across are split along them. recurse also cuts the faces of nested
    # groups and instances; hidden also uses hidden faces. Answers nil.
    def intersect_with(recurse, transformation1, entities1, transformation2, hidden, entities2)
      raise TypeError, "wrong argument type (expected Sketchup::Entities)" unless entities1.is_a?(Entities)

      t1 = C.transformation(transformation1)
      back = C.transformation(transformation2).inverse
      others = entities2.is_a?(Array) ? entities2 : [entities2]
      mine = placed_faces(self, t1, recurse, hidden)
      theirs = others.flat_map do |e|
        case e
        when Face
          e.valid? && (hidden || !e.send(:hidden_in_view?)) ? [placed_face(e, Geom::Transformation.new)] : []
        when Group, ComponentInstance
          next [] unless hidden || !e.send(:hidden_in_view?)

          placed_faces(e.send(:placed_definition).entities, e.transformation, recurse, hidden)
        when Entities
          placed_faces(e, Geom::Transformation.new, recurse, hidden)
        when Entity
          []
        else
          raise TypeError, "wrong argument type (expected Sketchup::Entity)"
        end
      end

      created = []
      mine.each do |a|
        theirs.each do |b|
          face_cuts(a, b).each do |p, q|
            p = C.xyz(back * Geom::Point3d.new(*p))
            q = C.xyz(back * Geom::Point3d.new(*q))
            next if C.same_point?(p, q)

            created.concat(entities1.send(:add_segment, p, q)[2])
          end
        end
      end
      entities1.send(:refresh_faces_for, created)
      nil
    end

    private

    # A face's loops carried by a transformation, with its plane and box.
    def placed_face(face, t)
      loops = face.send(:loop_list).map do |l|
        l.send(:vertex_list).map { |v| C.xyz(t * Geom::Point3d.new(*v.send(:xyz))) }
      end
      n = C.unit(P2.newell(loops.first))
      box = Geom::BoundingBox.new.add(loops.first)
      { loops: loops, normal: n, d: C.dot(n, loops.first.first), box: box }
    end

    def placed_faces(entities, t, recurse, hidden)
      entities.to_a.flat_map do |e|
        next [] unless hidden || !e.send(:hidden_in_view?)

        case e
        when Face
          [placed_face(e, t)]
        when Group, ComponentInstance
          recurse ? placed_faces(e.send(:placed_definition).entities, t * e.transformation, recurse, hidden) : []
        else
          []
        end
      end
    end

    # The segments where two placed faces cross, as [point, point] pairs.
    def face_cuts(a, b)
      na = a[:normal]
      nb = b[:normal]
      dir = C.cross(na, nb)
      return [] if C.dot(dir, dir) <= 1.0e-12
      return [] if a[:box].intersect(b[:box]).empty?

      # The point of the common line nearest the origin.
      nn = C.dot(na, nb)
      den = 1.0 - nn * nn
      p = C.add(C.scale(na, (a[:d] - b[:d] * nn) / den), C.scale(nb, (b[:d] - a[:d] * nn) / den))
      dir = C.unit(dir)
      pieces_a = line_pieces(a, p, dir)
      pieces_b = line_pieces(b, p, dir)
      cuts = []
      pieces_a.each do |s0, s1|
        pieces_b.each do |r0, r1|
          lo = [s0, r0].max
          hi = [s1, r1].min
          next if hi - lo <= C::TOLERANCE

          cuts << [C.add(p, C.scale(dir, lo)), C.add(p, C.scale(dir, hi))]
        end
      end
      cuts
    end

    # Where the line p + s·dir (in the face's plane) runs over the face.
    def line_pieces(placed, p, dir)
      u, v = P2.frame(placed[:normal])
      o = placed[:loops].first.first
      loops = placed[:loops].map { |l| l.map { |q| P2.project(q, o, u, v) } }
      P2.clip_line(P2.project(p, o, u, v), [C.dot(dir, u), C.dot(dir, v)], loops)
    end
  end
end
