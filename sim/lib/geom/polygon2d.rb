# frozen_string_literal: true

module KavroSim
  module Host
    # Planar polygon work for faces: a face is projected into a 2D frame of
    # its plane, where its loops are classified against, triangulated and
    # clipped. Points are [x, y] Arrays of Floats; a polygon with holes is a
    # list of loops, the outer one counter-clockwise and the holes clockwise.
    module Polygon2d
      C = Coord
      TOL = Coord::TOLERANCE
      # Twice an area at or below this is no area at all.
      AREA_EPS = 1.0e-12

      module_function

      # Two unit vectors u, v spanning the plane with this unit normal, so
      # that u × v is the normal.
      def frame(normal)
        n = C.unit(normal)
        a = if n[0].abs <= n[1].abs && n[0].abs <= n[2].abs
              [1.0, 0.0, 0.0]
            elsif n[1].abs <= n[2].abs
              [0.0, 1.0, 0.0]
            else
              [0.0, 0.0, 1.0]
            end
        u = C.unit(C.cross(a, n))
        [u, C.cross(n, u)]
      end

      # A 3D point in the frame (origin, u, v).
      def project(p, origin, u, v)
        d = C.sub(p, origin)
        [C.dot(d, u), C.dot(d, v)]
      end

      def unproject(q, origin, u, v)
        C.add(origin, C.add(C.scale(u, q[0]), C.scale(v, q[1])))
      end

      # Twice the signed area: positive for counter-clockwise loops.
      def area2(pts)
        s = 0.0
        pts.each_with_index do |a, i|
          b = pts[(i + 1) % pts.size]
          s += a[0] * b[1] - b[0] * a[1]
        end
        s
      end

      # Newell's normal of a 3D loop (not normalised); its direction follows
      # the right-hand rule of the loop's order.
      def newell(pts)
        n = [0.0, 0.0, 0.0]
        pts.each_with_index do |a, k|
          b = pts[(k + 1) % pts.size]
          n[0] += (a[1] - b[1]) * (a[2] + b[2])
          n[1] += (a[2] - b[2]) * (a[0] + b[0])
          n[2] += (a[0] - b[0]) * (a[1] + b[1])
        end
        n
      end

      def cross2(o, a, b)
        (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
      end

      def dist2(a, b)
        Math.hypot(a[0] - b[0], a[1] - b[1])
      end

      # Distance from p to the segment a-b.
      def segment_distance(p, a, b)
        dx = b[0] - a[0]
        dy = b[1] - a[1]
        len_sq = dx * dx + dy * dy
        return dist2(p, a) if len_sq <= AREA_EPS

        t = (((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len_sq).clamp(0.0, 1.0)
        Math.hypot(p[0] - a[0] - dx * t, p[1] - a[1] - dy * t)
      end

      def on_boundary?(p, loops)
        loops.any? do |loop|
          loop.each_index.any? { |i| segment_distance(p, loop[i], loop[(i + 1) % loop.size]) <= TOL }
        end
      end

      # :on (within tolerance of a loop), :inside or :outside, by the
      # even-odd rule over all loops (so a point in a hole is outside).
      def classify(p, loops)
        return :on if on_boundary?(p, loops)

        inside = loops.count { |loop| odd_crossings?(p, loop) }.odd?
        inside ? :inside : :outside
      end

      # Whether a ray from p towards +x crosses the loop an odd number of
      # times (only x and y of the points are read).
      def odd_crossings?(p, loop)
        inside = false
        j = loop.size - 1
        loop.each_with_index do |a, i|
          b = loop[j]
          if (a[1] > p[1]) != (b[1] > p[1]) &&
             p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]
            inside = !inside
          end
          j = i
        end
        inside
      end

      # Whether segments a-b and c-d cross at a point inside both (touching
      # at an end point does not count).
      def proper_cross?(a, b, c, d)
        d1 = cross2(a, b, c)
        d2 = cross2(a, b, d)
        d3 = cross2(c, d, a)
        d4 = cross2(c, d, b)
        eps = AREA_EPS * 100
        ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
          ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps))
      end

      # Whether segments a-b and c-d meet at all (within tolerance).
      def touch?(a, b, c, d)
        proper_cross?(a, b, c, d) ||
          segment_distance(a, c, d) <= TOL || segment_distance(b, c, d) <= TOL ||
          segment_distance(c, a, b) <= TOL || segment_distance(d, a, b) <= TOL
      end

      # Whether a closed loop crosses or touches itself.
      def self_intersecting?(pts)
        n = pts.size
        n.times do |i|
          a = pts[i]
          b = pts[(i + 1) % n]
          (i + 2...n).each do |j|
            next if i.zero? && j == n - 1 # neighbours through the closing edge

            return true if touch?(a, b, pts[j], pts[(j + 1) % n])
          end
        end
        false
      end

      # Triangles covering the polygon with holes: triples of indices into
      # the loops' points taken in order (outer first), each counter-clockwise.
      def triangulate(loops)
        pts = loops.flatten(1)
        offsets = []
        total = 0
        loops.each do |loop|
          offsets << total
          total += loop.size
        end
        ring = (0...loops[0].size).to_a
        holes = (1...loops.size).map { |k| (offsets[k]...offsets[k] + loops[k].size).to_a }
        holes.sort_by! { |h| -h.map { |i| pts[i][0] }.max }
        holes.each_with_index do |hole, k|
          ring = bridge(ring, hole, holes[k + 1..], pts, loops)
        end
        ear_clip(ring, pts)
      end

      # Joins a hole into the ring by the shortest segment from a hole
      # corner to a ring corner that crosses nothing.
      def bridge(ring, hole, later_holes, pts, loops)
        segments = ring.each_index.map { |i| [ring[i], ring[(i + 1) % ring.size]] }
        later_holes.each { |h| h.each_index { |i| segments << [h[i], h[(i + 1) % h.size]] } }
        hole.each_index { |i| segments << [hole[i], hole[(i + 1) % hole.size]] }
        best = nil
        hole.each_with_index do |h, hk|
          ring.each_with_index do |r, rk|
            a = pts[h]
            b = pts[r]
            len = dist2(a, b)
            next if best && len >= best[0]
            next if segments.any? { |s, t| crosses_bridge?(a, b, pts[s], pts[t]) }

            mid = [(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0]
            next if len > TOL && classify(mid, loops) == :outside

            best = [len, hk, rk]
          end
        end
        best ||= [0, 0, 0]
        _, hk, rk = best
        around = hole.rotate(hk)
        ring[0..rk] + around + [around[0], ring[rk]] + ring[rk + 1..]
      end

      # A candidate bridge a-b is blocked by a segment it crosses, or by one
      # that touches it away from the bridge's own ends.
      def crosses_bridge?(a, b, s, t)
        return true if proper_cross?(a, b, s, t)

        [s, t].any? do |q|
          dist2(q, a) > TOL && dist2(q, b) > TOL && segment_distance(q, a, b) <= TOL
        end
      end

      def ear_clip(ring, pts)
        tris = []
        ring = ring.dup
        while ring.size > 3
          n = ring.size
          k = (0...n).find { |i| ear?(ring, i, pts) }
          if k
            tris << [ring[(k - 1) % n], ring[k], ring[(k + 1) % n]]
            ring.delete_at(k)
            next
          end
          # No clean ear: drop a corner without area, else clip a convex one.
          k = (0...n).find { |i| cross2(*corner(ring, i, pts)).abs <= AREA_EPS }
          k ||= (0...n).find { |i| cross2(*corner(ring, i, pts)) > AREA_EPS }
          break unless k

          tris << [ring[(k - 1) % n], ring[k], ring[(k + 1) % n]] if cross2(*corner(ring, k, pts)) > AREA_EPS
          ring.delete_at(k)
        end
        tris << ring if ring.size == 3 && area2(ring.map { |i| pts[i] }) > AREA_EPS
        tris
      end

      def corner(ring, i, pts)
        n = ring.size
        [pts[ring[(i - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]]
      end

      def ear?(ring, i, pts)
        a, b, c = corner(ring, i, pts)
        return false unless cross2(a, b, c) > AREA_EPS

        ring.none? do |j|
          q = pts[j]
          next false if [a, b, c].any? { |corner_pt| dist2(q, corner_pt) <= TOL }

          in_triangle?(q, a, b, c)
        end
      end

      # Inside or on the border of the counter-clockwise triangle a, b, c.
      def in_triangle?(q, a, b, c)
        eps = -AREA_EPS
        cross2(a, b, q) >= eps && cross2(b, c, q) >= eps && cross2(c, a, q) >= eps
      end

      # The parts of the line o + s·d (2D) that lie in the polygon (inside or
      # on its border), as [s0, s1] pairs in increasing order.
      def clip_line(o, d, loops)
        params = []
        loops.each do |loop|
          loop.each_index do |i|
            a = loop[i]
            b = loop[(i + 1) % loop.size]
            e = [b[0] - a[0], b[1] - a[1]]
            den = d[0] * e[1] - d[1] * e[0]
            w = [a[0] - o[0], a[1] - o[1]]
            if den.abs <= AREA_EPS
              # Parallel: when the edge lies on the line its ends bound pieces.
              if (w[0] * d[1] - w[1] * d[0]).abs <= TOL * Math.hypot(*d)
                params << (w[0] * d[0] + w[1] * d[1]) / (d[0]**2 + d[1]**2)
                params << ((b[0] - o[0]) * d[0] + (b[1] - o[1]) * d[1]) / (d[0]**2 + d[1]**2)
              end
              next
            end
            s = (w[0] * e[1] - w[1] * e[0]) / den
            r = (w[0] * d[1] - w[1] * d[0]) / den
            params << s if r >= -1.0e-9 && r <= 1.0 + 1.0e-9
          end
        end
        params.sort!
        uniq = []
        params.each { |s| uniq << s if uniq.empty? || s - uniq.last > 1.0e-9 }
        pieces = []
        uniq.each_cons(2) do |s0, s1|
          mid = (s0 + s1) / 2.0
          next if classify([o[0] + d[0] * mid, o[1] + d[1] * mid], loops) == :outside

          if pieces.any? && (pieces.last[1] - s0).abs <= 1.0e-9
            pieces.last[1] = s1
          else
            pieces << [s0, s1]
          end
        end
        pieces
      end
    end
  end
end
