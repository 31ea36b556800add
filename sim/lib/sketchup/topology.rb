# frozen_string_literal: true

module Sketchup
  # How an entities collection keeps its geometry connected: vertices
  # merged by position, edges split where other edges end on them, faces
  # split (or given holes) by the edges drawn across them, and erasing that
  # takes dependent faces along.
  class Entities
    P2 = KavroSim::Host::Polygon2d
    private_constant :P2

    private

    # ------------------------------------------------------------ vertices

    # Vertices are filed by position, so a lookup only looks at the vertices near a point.
    def vertex_grid
      @vertex_grid ||= KavroSim::Host::PointGrid.new { |v| v.send(:xyz) }
    end

    def find_vertex(p)
      vertex_grid.find(p, &:entityID)
    end

    def vertex_at(p)
      find_vertex(p) || new_vertex(p)
    end

    def new_vertex(p)
      v = Vertex.send(:new, self, p)
      @vertices << v
      vertex_grid.add(v)
      v
    end

    def drop_vertex_if_unused(vertex)
      return unless vertex.send(:edge_list).empty?

      @vertices.delete(vertex)
      vertex_grid.delete(vertex)
      vertex.send(:mark_deleted!)
    end

    # Whether p lies within tolerance of the box around a and b.
    def near_box?(p, a, b)
      tol = C::TOLERANCE
      i = 0
      while i < 3
        lo = a[i] < b[i] ? a[i] : b[i]
        hi = a[i] < b[i] ? b[i] : a[i]
        return false if p[i] < lo - tol || p[i] > hi + tol

        i += 1
      end
      true
    end

    # --------------------------------------------------------------- edges

    def find_edge(a, b)
      a.send(:edge_list).find { |e| e.send(:other_end, a).equal?(b) }
    end

    # The edge between two vertices: the existing one, or a new one.
    # Answers [edge, created?].
    def attach_edge(a, b)
      found = find_edge(a, b)
      return [found, false] if found

      edge = insert(Edge.send(:new, self, a, b))
      a.send(:edge_list) << edge
      b.send(:edge_list) << edge
      [edge, true]
    end

    # Whether p lies on the segment a-b away from both ends.
    def inside_segment?(p, a, b)
      d = C.sub(b, a)
      len_sq = C.dot(d, d)
      return false if len_sq <= C::ZERO_LENGTH_SQ

      t = C.dot(C.sub(p, a), d) / len_sq
      return false unless t.positive? && t < 1.0

      C.length(C.sub(C.add(a, C.scale(d, t)), p)) <= C::TOLERANCE &&
        !C.same_point?(p, a) && !C.same_point?(p, b)
    end

    # Splits every edge that runs through the vertex.
    def split_edges_through(vertex)
      p = vertex.send(:xyz)
      @items.grep(Edge).each do |e|
        s = e.instance_variable_get(:@start)
        t = e.instance_variable_get(:@end)
        next if s.equal?(vertex) || t.equal?(vertex)
        next unless near_box?(p, s.send(:xyz), t.send(:xyz))

        split_edge(e, vertex) if inside_segment?(p, s.send(:xyz), t.send(:xyz))
      end
    end

    # The edge keeps the part from its start to the vertex; a new edge
    # takes the rest. Faces bounded by the edge get the vertex in their
    # loops. Answers the new edge.
    def split_edge(edge, vertex)
      s = edge.instance_variable_get(:@start)
      old_end = edge.instance_variable_get(:@end)
      old_end.send(:edge_list).delete(edge)
      edge.instance_variable_set(:@end, vertex)
      vertex.send(:edge_list) << edge
      rest = insert(Edge.send(:new, self, vertex, old_end))
      edge.send(:copy_properties_to, rest)
      vertex.send(:edge_list) << rest
      old_end.send(:edge_list) << rest
      faces = edge.send(:face_list)
      rest.send(:face_list).concat(faces)
      faces.each do |face|
        face.send(:loop_list).each do |loop|
          vs = loop.send(:vertex_list)
          vs.each_index do |i|
            a = vs[i]
            b = vs[(i + 1) % vs.size]
            next unless (a.equal?(s) && b.equal?(old_end)) || (a.equal?(old_end) && b.equal?(s))

            vs.insert(i + 1, vertex)
            break
          end
        end
      end
      rest
    end

    # A straight run from p to q through the vertices already on it.
    # Answers [vertex chain, edges of the chain, edges created]. No edge
    # runs through a vertex (edges are split at new vertices, and new edges
    # at existing ones), so only a new end vertex can split edges.
    def add_segment(p, q)
      a = find_vertex(p)
      split_edges_through(a = new_vertex(p)) unless a
      b = find_vertex(q)
      split_edges_through(b = new_vertex(q)) unless b
      return [[a], [], []] if a.equal?(b)

      pa = a.send(:xyz)
      pb = b.send(:xyz)
      d = C.sub(pb, pa)
      mids = @vertices.select do |v|
        !v.equal?(a) && !v.equal?(b) && near_box?(v.send(:xyz), pa, pb) && inside_segment?(v.send(:xyz), pa, pb)
      end
      mids.sort_by! { |v| C.dot(C.sub(v.send(:xyz), pa), d) }
      chain = [a, *mids, b]
      edges = []
      created = []
      chain.each_cons(2) do |u, v|
        edge, fresh = attach_edge(u, v)
        edges << edge
        created << edge if fresh
      end
      [chain, edges, created]
    end

    # --------------------------------------------------------------- faces

    def build_face(points)
      raise ArgumentError, "Not enough points: at least 3 required" if points.size < 3

      points.combination(2) do |p, q|
        raise ArgumentError, "Duplicate points in array" if C.same_point?(p, q)
      end
      # The right-hand rule of the order gives the normal; a loop that
      # crosses itself may have none, and then any three corners give the
      # plane.
      n = P2.newell(points)
      crossed = C.zero?(n)
      n = points.combination(3).lazy.map { |a, b, c| C.cross(C.sub(b, a), C.sub(c, a)) }
                .find { |x| !C.zero?(x) } if crossed
      raise ArgumentError, "Points are not planar" if n.nil?

      n = C.unit(n)
      d = C.dot(n, points[0])
      raise ArgumentError, "Points are not planar" if points.any? { |p| (C.dot(n, p) - d).abs > C::TOLERANCE }

      u, v = P2.frame(n)
      return nil if crossed || P2.self_intersecting?(points.map { |p| P2.project(p, points[0], u, v) })

      # Faces drawn on the ground plane face down.
      if n[2].abs >= C::PARALLEL_COS && points.all? { |p| p[2].abs <= C::TOLERANCE } && n[2].positive?
        n = [0.0, 0.0, -1.0]
        points = [points.first] + points.drop(1).reverse
      end

      loop_vertices = []
      created = []
      points.each_with_index do |p, i|
        chain, _edges, fresh = add_segment(p, points[(i + 1) % points.size])
        loop_vertices.concat(chain[0...-1])
        created.concat(fresh)
      end
      refresh_faces_for(created)

      existing = face_with_outer(loop_vertices)
      return existing if existing

      face = create_face([loop_vertices], n)
      refresh_face(face)
      face
    end

    # A face here whose only loop has exactly these vertices.
    def face_with_outer(vertices)
      key = vertices.map(&:object_id).sort
      candidates = vertices.first.send(:edge_list).flat_map { |e| e.send(:face_list) }.uniq
      candidates.find do |f|
        ls = f.send(:loop_list)
        ls.size == 1 && ls.first.send(:vertex_list).map(&:object_id).sort == key
      end
    end

    def create_face(loops, normal)
      face = insert(Face.send(:new, self, loops, normal))
      bind_face_edges(face)
      face
    end

    def bind_face_edges(face)
      face.send(:loop_list).each do |loop|
        vs = loop.send(:vertex_list)
        vs.each_index do |i|
          edge, = attach_edge(vs[i], vs[(i + 1) % vs.size])
          edge.send(:face_list) << face unless edge.send(:face_list).include?(face)
        end
      end
    end

    # Re-forms every face that one of the edges crosses.
    def refresh_faces_for(edges)
      return if edges.empty?

      touched = @items.grep(Face).select do |face|
        ctx = face_context(face)
        edges.any? { |e| e.valid? && edge_inside_face?(e, ctx) }
      end
      touched.each { |f| refresh_face(f) if f.valid? }
    end

    # What the tests of edges against a face need, worked out once:
    # its normal, plane offset, 2D frame, box and (on demand) 2D loops.
    def face_context(face)
      n = face.send(:unit_normal)
      { face: face, n: n, d: C.dot(n, face.send(:origin)) }
    end

    def boxes_meet?(box, a, b)
      lo, hi = box
      tol = C::TOLERANCE
      i = 0
      while i < 3
        return false if (a[i] > b[i] ? a[i] : b[i]) < lo[i] - tol || (a[i] < b[i] ? a[i] : b[i]) > hi[i] + tol

        i += 1
      end
      true
    end

    # An edge in the face's plane whose middle is inside the face.
    def edge_inside_face?(edge, ctx)
      a = edge.instance_variable_get(:@start).send(:xyz)
      b = edge.instance_variable_get(:@end).send(:xyz)
      n = ctx[:n]
      return false if (C.dot(n, a) - ctx[:d]).abs > C::TOLERANCE || (C.dot(n, b) - ctx[:d]).abs > C::TOLERANCE
      return false unless boxes_meet?(ctx[:box] ||= ctx[:face].send(:box_xyz), a, b)

      ctx[:o], ctx[:u], ctx[:v] = ctx[:face].send(:frame) unless ctx[:o]
      o = ctx[:o]
      u = ctx[:u]
      v = ctx[:v]
      loops = ctx[:loops] ||= ctx[:face].send(:loops_2d, o, u, v)
      a2 = P2.project(a, o, u, v)
      b2 = P2.project(b, o, u, v)
      mid = [(a2[0] + b2[0]) / 2.0, (a2[1] + b2[1]) / 2.0]
      return false unless P2.classify(mid, loops) == :inside
      return false if P2.classify(a2, loops) == :outside || P2.classify(b2, loops) == :outside

      loops.none? do |loop|
        loop.each_index.any? { |i| P2.proper_cross?(a2, b2, loop[i], loop[(i + 1) % loop.size]) }
      end
    end

    # Finds the regions that the face's loops and the edges drawn inside it
    # enclose, and makes one face of each: the face keeps the largest,
    # new faces with its properties take the others.
    def refresh_face(face)
      ctx = face_context(face)
      o, u, v = face.send(:frame)
      ctx.update(o: o, u: u, v: v)
      n = ctx[:n]
      old_loops = ctx[:loops] = face.send(:loops_2d, o, u, v)
      boundary = face.edges
      loop_vertices = face.send(:loop_list).flat_map { |l| l.send(:vertex_list) }
      inner = @items.grep(Edge).select do |e|
        next false if boundary.include?(e)
        next false unless edge_inside_face?(e, ctx)

        # An end on the border must be a corner of the face.
        [e.instance_variable_get(:@start), e.instance_variable_get(:@end)].all? do |vx|
          P2.classify(P2.project(vx.send(:xyz), o, u, v), old_loops) == :inside ||
            loop_vertices.any? { |lv| lv.equal?(vx) }
        end
      end
      return if inner.empty?

      pos = {}.compare_by_identity
      (boundary + inner).each do |e|
        [e.instance_variable_get(:@start), e.instance_variable_get(:@end)].each do |vx|
          pos[vx] ||= P2.project(vx.send(:xyz), o, u, v)
        end
      end
      graph = (boundary + inner).map { |e| [e.instance_variable_get(:@start), e.instance_variable_get(:@end)] }
      cycles = face_cycles(graph, pos)
      regions = regions_of(cycles, graph, pos)
      regions.select! do |loops|
        tri = P2.triangulate(loops.map { |l| l.map { |vx| pos[vx] } }).first
        next false unless tri

        flat = loops.flatten(1)
        c = tri.map { |i| pos[flat[i]] }
        sample = [(c[0][0] + c[1][0] + c[2][0]) / 3.0, (c[0][1] + c[1][1] + c[2][1]) / 3.0]
        P2.classify(sample, old_loops) == :inside
      end
      # A region that another face already covers stays that face's, and a
      # hole of another face stays open.
      regions.reject! { |loops| covered_elsewhere?(loops, face) }
      return if regions.empty?

      current = face.send(:loop_list).map { |l| l.send(:vertex_list).map(&:object_id).sort }.sort
      return if regions.size == 1 && regions.first.map { |l| l.map(&:object_id).sort }.sort == current

      regions.sort_by! { |loops| -region_area(loops, pos) }
      boundary.each { |e| e.send(:face_list).delete(face) }
      face.send(:replace_loops, regions.first)
      bind_face_edges(face)
      regions.drop(1).each do |loops|
        extra = create_face(loops, n)
        face.send(:copy_properties_to, extra)
      end
    end

    # Whether a face other than this one has exactly the region's loops, or
    # has the region's outer loop as one of its holes.
    def covered_elsewhere?(loops, face)
      keys = loops.map { |l| l.map(&:object_id).sort }
      outer = keys.first
      keys = keys.sort
      candidates = loops.first.first.send(:edge_list).flat_map { |e| e.send(:face_list) }.uniq
      candidates.any? do |other|
        next false if other.equal?(face)

        theirs = other.send(:loop_list).map { |l| l.send(:vertex_list).map(&:object_id).sort }
        theirs.sort == keys || theirs.drop(1).include?(outer)
      end
    end

    def region_area(loops, pos)
      loops.each_with_index.sum do |l, i|
        a = P2.area2(l.map { |vx| pos[vx] }).abs
        i.zero? ? a : -a
      end
    end

    # The closed walks of the planar graph: counter-clockwise ones go round
    # bounded regions, clockwise ones round the outside of each connected
    # part. Bridges and dead ends are dropped first.
    def face_cycles(graph, pos)
      edges = graph.dup
      loop do
        edges = prune_dead_ends(edges)
        cycles = trace_cycles(edges, pos)
        bridges = []
        cycles.each do |cyc|
          seen = Hash.new(0)
          cyc.each_index do |i|
            a = cyc[i]
            b = cyc[(i + 1) % cyc.size]
            key = [a.object_id, b.object_id].sort
            seen[key] += 1
            bridges << key if seen[key] == 2
          end
        end
        return cycles if bridges.empty?

        edges.reject! { |a, b| bridges.include?([a.object_id, b.object_id].sort) }
      end
    end

    def prune_dead_ends(edges)
      edges = edges.dup
      loop do
        degree = Hash.new(0).compare_by_identity
        edges.each do |a, b|
          degree[a] += 1
          degree[b] += 1
        end
        kept = edges.reject { |a, b| degree[a] < 2 || degree[b] < 2 }
        return kept if kept.size == edges.size

        edges = kept
      end
    end

    def trace_cycles(edges, pos)
      around = Hash.new { |h, k| h[k] = [] }.compare_by_identity
      edges.each do |a, b|
        around[a] << b
        around[b] << a
      end
      around.each do |vx, list|
        list.sort_by! { |w| Math.atan2(pos[w][1] - pos[vx][1], pos[w][0] - pos[vx][0]) }
      end
      used = {}
      cycles = []
      edges.each do |a, b|
        [[a, b], [b, a]].each do |from, to|
          next if used[[from.object_id, to.object_id]]

          cyc = []
          f = from
          t = to
          until used[[f.object_id, t.object_id]]
            used[[f.object_id, t.object_id]] = true
            cyc << f
            list = around[t]
            k = list.index { |w| w.equal?(f) }
            nxt = list[(k - 1) % list.size]
            f = t
            t = nxt
          end
          cycles << cyc
        end
      end
      cycles
    end

    # Regions as vertex loops: each counter-clockwise walk with the
    # clockwise walks of other parts that lie directly inside it as holes.
    def regions_of(cycles, graph, pos)
      part = {}.compare_by_identity
      graph.each do |a, b|
        ra = part[a] ||= [a]
        rb = part[b] ||= [b]
        next if ra.equal?(rb)

        ra.concat(rb)
        rb.each { |vx| part[vx] = ra }
      end
      area = ->(c) { P2.area2(c.map { |vx| pos[vx] }) }
      outer = cycles.select { |c| area.call(c) > P2::AREA_EPS }
      holes = Hash.new { |h, k| h[k] = [] }.compare_by_identity
      cycles.each do |c|
        next if area.call(c) > P2::AREA_EPS

        host = outer.reject { |o| part[o.first].equal?(part[c.first]) }
                    .select { |o| P2.classify(pos[c.first], [o.map { |vx| pos[vx] }]) == :inside }
                    .min_by { |o| area.call(o) }
        holes[host] << c if host
      end
      outer.map { |o| [o, *holes[o]] }
    end

    # ------------------------------------------------------------- erasing

    def erase_element(element)
      case element
      when Edge
        element.send(:face_list).dup.each { |f| erase_element(f) if f.valid? }
        [element.instance_variable_get(:@start), element.instance_variable_get(:@end)].uniq.each do |vx|
          vx.send(:edge_list).delete(element)
          drop_vertex_if_unused(vx)
        end
      when Face
        element.edges.each { |e| e.send(:face_list).delete(element) }
        element.send(:loop_list).each { |l| l.send(:mark_deleted!) }
      when Group, ComponentInstance
        definition = element.instance_variable_get(:@definition)
        definition.send(:instance_list).delete(element)
        if definition.group? && definition.send(:instance_list).empty?
          @model.definitions.send(:remove_definition, definition)
        end
      end
      @items.delete(element)
      element.send(:mark_deleted!)
    end

    # Every element of a definition that goes away.
    def erase_all
      @items.dup.each { |e| erase_element(e) if e.valid? }
      @vertices.each { |v| v.send(:mark_deleted!) }
      @vertices.clear
      @vertex_grid = nil
    end

    # -------------------------------------------------------- connectivity

    def connected_from(start)
      seen = [start]
      known = { start => true }.compare_by_identity
      i = 0
      while i < seen.size
        e = seen[i]
        i += 1
        neighbours = if e.is_a?(Face)
                       e.edges
                     else
                       e.send(:face_list) + [e.instance_variable_get(:@start), e.instance_variable_get(:@end)]
                                            .flat_map { |vx| vx.send(:edge_list) }
                     end
        neighbours.each do |x|
          next if known[x]

          known[x] = true
          seen << x
        end
      end
      seen
    end

    # ------------------------------------------------------------- copying

    # Copies of the entities of another collection, carried by a
    # transformation, added here. Answers the new entities.
    def copy_from(source, t)
      t = C.transformation(t)
      mirrored = mirrors?(t)
      created = []
      source.to_a.each do |e|
        case e
        when Edge
          a = C.xyz(t * e.start.position)
          b = C.xyz(t * e.end.position)
          next if C.same_point?(a, b)

          _chain, edges, fresh = add_segment(a, b)
          fresh.each { |x| e.send(:copy_properties_to, x) }
          created.concat(edges)
        when Face
          face = copy_face(e, t, mirrored)
          created << face if face
        when Group, ComponentInstance
          copy = add_instance(e.send(:placed_definition), t * e.transformation)
          e.send(:copy_properties_to, copy)
          created << copy
        when Text, ConstructionPoint, ConstructionLine
          created << insert(e.send(:transformed_copy, self, t))
        end
      end
      created.uniq
    end

    def copy_face(face, t, mirrored)
      loops = face.loops.map { |l| l.vertices.map { |vx| C.xyz(t * vx.position) } }
      n = P2.newell(loops.first)
      return nil if C.zero?(n)

      n = C.unit(n)
      if mirrored
        n = C.scale(n, -1.0)
        loops = loops.map { |l| [l.first] + l.drop(1).reverse }
      end
      vertex_loops = loops.map do |pts|
        pts.each_with_index.flat_map { |p, i| add_segment(p, pts[(i + 1) % pts.size])[0][0...-1] }
      end
      copy = create_face(vertex_loops, n)
      face.send(:copy_properties_to, copy)
    end

    # Whether the transformation turns space inside out.
    def mirrors?(t)
      m = t.to_a
      det = m[0] * (m[5] * m[10] - m[6] * m[9]) -
            m[4] * (m[1] * m[10] - m[2] * m[9]) +
            m[8] * (m[1] * m[6] - m[2] * m[5])
      (det * m[15]).negative?
    end

    # ------------------------------------------------------ moving (groups)

    # Moves elements of this collection into another one. Edges still used
    # by faces that stay are copied; everything else is moved, so the
    # objects stay valid in their new place.
    def move_into(target, elements)
      faces = elements.grep(Face)
      face_edges = faces.to_h { |f| [f, f.edges] }
      edges = (elements.grep(Edge) + face_edges.values.flatten).uniq
      movable = edges.select { |e| e.send(:face_list).all? { |f| faces.include?(f) } }
      ordered = @items.select { |e| edges.include?(e) }

      ordered.each do |e|
        a = e.instance_variable_get(:@start)
        b = e.instance_variable_get(:@end)
        ta = target.send(:vertex_at, a.send(:xyz))
        tb = target.send(:vertex_at, b.send(:xyz))
        if movable.include?(e)
          [a, b].each do |vx|
            vx.send(:edge_list).delete(e)
            drop_vertex_if_unused(vx)
          end
          @items.delete(e)
          e.send(:face_list).clear
          rehome(e, target)
          e.instance_variable_set(:@start, ta)
          e.instance_variable_set(:@end, tb)
          ta.send(:edge_list) << e
          tb.send(:edge_list) << e
          target.send(:insert, e)
        else
          copy, fresh = target.send(:attach_edge, ta, tb)
          e.send(:copy_properties_to, copy) if fresh
        end
      end

      faces.each do |f|
        face_edges[f].each { |e| e.send(:face_list).delete(f) }
        @items.delete(f)
        rehome(f, target)
        f.send(:loop_list).each do |l|
          rehome(l, target)
          l.send(:vertex_list).map! { |vx| target.send(:vertex_at, vx.send(:xyz)) }
        end
        target.send(:insert, f)
        target.send(:bind_face_edges, f)
      end

      (elements - faces - edges).each do |e|
        @items.delete(e)
        rehome(e, target)
        target.send(:insert, e)
      end
    end

    def rehome(element, target, parent = nil)
      element.instance_variable_set(:@owner, target) unless element.is_a?(Loop)
      element.instance_variable_set(:@parent, parent || target.parent)
      element.instance_variable_set(:@model, target.model)
    end
  end
end
