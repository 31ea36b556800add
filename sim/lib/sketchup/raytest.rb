# frozen_string_literal: true

module Sketchup
  class Model
    C = KavroSim::Host::Coord
    P2 = KavroSim::Host::Polygon2d
    private_constant :C, :P2

    # The first face a ray meets, through groups and component instances at
    # any depth:
    #
    #   raytest([point, vector], wysiwyg_flag = true)
    #
    # (the flag from host version 8 on). A direction that cannot be
    # normalised is taken as a point the ray passes through.
    #
    # Answers [point, path] — the point hit and the groups and instances
    # passed through, outermost first, then the face — or nil. Only hits
    # beyond the start point count, so a ray that starts on a face goes on
    # past it. With wysiwyg_flag true, hidden entities (and those on hidden
    # layers) are not hit; with false they are.
    def raytest(ray, wysiwyg_flag = true)
      origin, direction, wysiwyg = ray_arguments(ray, wysiwyg_flag)
      best = nil
      ray_walk(@entities, Geom::Transformation.new, [], wysiwyg, [origin, direction]) do |face, t, path, local|
        next unless ray_meets_box?(local, face.send(:box_xyz))

        s = ray_face_distance(face, t, origin, direction)
        best = [s, face, path] if s && (best.nil? || s < best[0])
      end
      return nil unless best

      s, face, path = best
      [Geom::Point3d.new(*C.add(origin, C.scale(direction, s))), path + [face]]
    end

    private

    def ray_arguments(ray, flag)
      unless ray.is_a?(Array) && ray.size == 2
        raise ArgumentError, "The ray must be an Array of a point and a vector"
      end

      point, vector = ray
      origin = C.xyz(point)
      dir = C.xyz(vector, "Geom::Vector3d")
      dir = C.sub(dir, origin) if C.zero?(dir)
      raise ArgumentError, "The ray's direction has zero length" if C.zero?(dir)

      [origin, C.unit(dir), flag ? true : false]
    end

    # Yields each face with the transformation to the world, the path to
    # it and the ray in the face's own coordinates (or nil when the
    # transformation cannot be inverted).
    def ray_walk(entities, t, path, wysiwyg, ray = nil, &block)
      local = local_ray(t, ray) if ray
      entities.to_a.each do |e|
        next unless e.valid?
        next if wysiwyg && e.is_a?(Drawingelement) && e.send(:hidden_in_view?)

        case e
        when Face
          yield e, t, path, local
        when Group, ComponentInstance
          ray_walk(e.send(:placed_definition).entities, t * e.transformation, path + [e], wysiwyg, ray, &block)
        end
      end
    end

    def local_ray(t, ray)
      inv = t.inverse
      o = C.xyz(inv * Geom::Point3d.new(*ray[0]))
      [o, C.sub(C.xyz(inv * Geom::Point3d.new(*C.add(ray[0], ray[1]))), o)]
    rescue ArgumentError
      nil
    end

    # Slab test of the ray against a box grown by the tolerance; true when
    # the ray is unknown.
    def ray_meets_box?(local, box)
      return true unless local

      o, d = local
      lo, hi = box
      t0 = 0.0
      t1 = Float::INFINITY
      3.times do |i|
        a = lo[i] - C::TOLERANCE
        b = hi[i] + C::TOLERANCE
        if d[i].abs < 1.0e-15
          return false if o[i] < a || o[i] > b
        else
          s0 = (a - o[i]) / d[i]
          s1 = (b - o[i]) / d[i]
          s0, s1 = s1, s0 if s0 > s1
          t0 = s0 if s0 > t0
          t1 = s1 if s1 < t1
          return false if t0 > t1
        end
      end
      true
    end

    # Distance along the unit direction to the face carried by t, or nil.
    def ray_face_distance(face, t, origin, direction)
      loops = face.loops.map { |l| l.vertices.map { |v| C.xyz(t * v.position) } }
      n = P2.newell(loops.first)
      return nil if C.zero?(n)

      n = C.unit(n)
      den = C.dot(n, direction)
      return nil if den.abs <= 1.0e-12

      s = C.dot(n, C.sub(loops.first.first, origin)) / den
      return nil unless s > C::TOLERANCE

      hit = C.add(origin, C.scale(direction, s))
      u, v = P2.frame(n)
      o = loops.first.first
      loops2 = loops.map { |l| l.map { |q| P2.project(q, o, u, v) } }
      P2.classify(P2.project(hit, o, u, v), loops2) == :outside ? nil : s
    end
  end
end
