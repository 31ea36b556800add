# Plain-Ruby versions of the arithmetic functions of KAVRO::Geometry: the same
# algorithms, tolerances and host calls, written as a plug-in author would
# without the extension. The benchmark times them against the native ones.
module GeometryBaseline
  TOO_SHORT_SQ = 1e-12
  NEAR_ZERO = 1e-6
  PARALLEL = 0.9999995

  module_function

  # ---- vector arithmetic on [x, y, z] ----------------------------------------

  def xyz(p); [p.x.to_f, p.y.to_f, p.z.to_f]; end
  def add(a, b); [a[0] + b[0], a[1] + b[1], a[2] + b[2]]; end
  def sub(a, b); [a[0] - b[0], a[1] - b[1], a[2] - b[2]]; end
  def scale(a, s); [a[0] * s, a[1] * s, a[2] * s]; end
  def dot(a, b); a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; end
  def cross(a, b); [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]; end
  def length(a); Math.sqrt(dot(a, a)); end
  def lerp(a, b, t); [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t]; end
  def clamp(v, lo, hi); (c = v > lo ? v : lo) < hi ? c : hi; end

  def unit(a)
    sq = dot(a, a)
    sq > TOO_SHORT_SQ ? scale(a, 1.0 / Math.sqrt(sq)) : a
  end

  def set_length(a, len)
    sq = dot(a, a)
    sq > TOO_SHORT_SQ ? scale(a, len / Math.sqrt(sq)) : a
  end

  def rotate(v, k, theta)
    c = Math.cos(theta)
    s = Math.sin(theta)
    add(add(scale(v, c), scale(cross(k, v), s)), scale(k, dot(k, v) * (1.0 - c)))
  end

  def point(a); Geom::Point3d.new(a[0], a[1], a[2]); end
  def vector(a); Geom::Vector3d.new(a[0], a[1], a[2]); end

  # ---- matrices: 16 entries in to_a order ----------------------------------------

  def matrix(t); (t.is_a?(Geom::Transformation) ? t : Geom::Transformation.new(t)).to_a.map(&:to_f); end
  def column(m, i); m[4 * i, 3]; end
  def w_rule(m); m[15].abs > NEAR_ZERO ? 1.0 / m[15] : 1.0; end
  def from_vectors(x, y, z, o); [*x, 0.0, *y, 0.0, *z, 0.0, *o, 1.0]; end

  def set_column(m, i, v)
    m[4 * i, 3] = v
  end

  def multiply(a, b)
    r = Array.new(16, 0.0)
    4.times do |col|
      4.times do |row|
        r[4 * col + row] = a[row] * b[4 * col] + a[4 + row] * b[4 * col + 1] +
                           a[8 + row] * b[4 * col + 2] + a[12 + row] * b[4 * col + 3]
      end
    end
    r
  end

  def inverse(m)
    inv = Array.new(16)
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10]
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10]
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9]
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9]
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10]
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10]
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9]
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9]
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6]
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6]
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5]
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5]
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6]
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6]
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5]
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5]
    det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12]
    k = det.abs > NEAR_ZERO ? 1.0 / det : 0.0
    inv.map { |v| v * k }
  end

  def transform_vector(m, v); add(add(scale(column(m, 0), v[0]), scale(column(m, 1), v[1])), scale(column(m, 2), v[2])); end
  def origin_point(m); scale(column(m, 3), w_rule(m)); end

  def axis_scale(m)
    s = w_rule(m)
    [length(column(m, 0)) * s, length(column(m, 1)) * s, length(column(m, 2)) * s]
  end

  def result(m); Geom::Transformation.new(m); end

  # ---- points, planes and polygons ---------------------------------------------------

  def get_plane_normal(points)
    raise TypeError, "Expected an array of at least three points!" unless points.is_a?(Array) && points.size >= 3

    a, b, c = points[0, 3].map { |p| xyz(p) }
    vector(unit(cross(sub(b, a), sub(c, a))))
  end

  def is_point_on_triangle?(p, a, b, c)
    p, a, b, c = [p, a, b, c].map { |q| xyz(q) }
    ac = sub(c, a)
    ab = sub(b, a)
    ap = sub(p, a)
    daa = dot(ac, ac)
    dab = dot(ac, ab)
    dap = dot(ac, ap)
    dbb = dot(ab, ab)
    dbp = dot(ab, ap)
    denominator = dbb * daa - dab * dab
    return false if denominator.zero?

    k = 1.0 / denominator
    u = (dbb * dap - dbp * dab) * k
    v = (dbp * daa - dap * dab) * k
    u > 0.0 && v > 0.0 && 1.0 - u - v > 0.0
  end

  def intersect_ray_triangle(origin, direction, a, b, c)
    o, dir, a, b, c = [origin, direction, a, b, c].map { |q| xyz(q) }
    e1 = sub(b, a)
    e2 = sub(c, a)
    h = cross(dir, e2)
    det = dot(e1, h)
    return nil unless det.abs >= NEAR_ZERO

    k = 1.0 / det
    s = sub(o, a)
    u = dot(s, h) * k
    return nil unless u >= 0.0 && u <= 1.0

    q = cross(s, e1)
    v = dot(dir, q) * k
    return nil unless v >= 0.0 && u + v <= 1.0

    t = dot(e2, q) * k
    t > 0.0 ? point(add(o, scale(dir, t))) : nil
  end

  # The mesh's points read once each, on first use: [objects, coordinates].
  class Reader
    def initialize(mesh)
      @mesh = mesh
      @objects = []
      @coords = []
    end

    attr_reader :objects, :coords

    def at(k)
      while @coords.size < k
        p = @mesh.point_at(@coords.size + 1)
        @objects << p
        @coords << GeometryBaseline.xyz(p)
      end
      @coords[k - 1]
    end
  end

  def merged(points)
    raise TypeError, "Expected an array!" unless points.is_a?(Array)

    mesh = Geom::PolygonMesh.new
    points.each { |p| mesh.add_point(p) }
    mesh
  end

  def near?(a, b); (a[0] - b[0]).abs < NEAR_ZERO && (a[1] - b[1]).abs < NEAR_ZERO && (a[2] - b[2]).abs < NEAR_ZERO; end

  # [index of the first point off the line through points 1 and 2 (0: none), line direction]
  def first_off_line(reader, n)
    p1 = reader.at(1)
    d = unit(sub(reader.at(2), p1))
    back = scale(d, -1.0)
    (3..n).each do |i|
      r = unit(sub(reader.at(i), p1))
      return [i, d] unless near?(r, d) || near?(r, back)
    end
    [0, d]
  end

  def plane_normal(reader, d, i); unit(cross(d, unit(sub(reader.at(i), reader.at(1))))); end

  def points_collinear?(points)
    mesh = merged(points)
    n = mesh.count_points
    return true if n <= 2

    first_off_line(Reader.new(mesh), n)[0].zero?
  end

  def get_noncollinear_points(points)
    mesh = merged(points)
    n = mesh.count_points
    return nil if n <= 2

    reader = Reader.new(mesh)
    off, = first_off_line(reader, n)
    off.zero? ? nil : reader.objects.values_at(0, 1, off - 1)
  end

  def points_coplanar?(points)
    mesh = merged(points)
    n = mesh.count_points
    return true if n <= 3

    reader = Reader.new(mesh)
    off, d = first_off_line(reader, n)
    return true if off.zero?

    normal = plane_normal(reader, d, off)
    p1 = reader.at(1)
    (off..n).none? { |k| dot(sub(reader.at(k), p1), normal).abs > NEAR_ZERO }
  end

  def sort_polygon_points(points)
    mesh = merged(points)
    n = mesh.count_points
    return mesh.points if n <= 3

    reader = Reader.new(mesh)
    off, d = first_off_line(reader, n)
    return mesh.points if off.zero?

    normal = plane_normal(reader, d, off)
    share = 1.0 / n
    centroid = (1..n).inject([0.0, 0.0, 0.0]) { |sum, k| add(sum, scale(reader.at(k), share)) }
    reference = normal[2].abs < PARALLEL ? [0.0, 0.0, 1.0] : [0.0, 1.0, 0.0]
    u = unit(cross(reference, normal))
    v = unit(cross(normal, u))
    by_angle = {}
    (1..n).each do |k|
      e = sub(reader.coords[k - 1], centroid)
      x = dot(e, u)
      y = dot(e, v)
      sq = x * x + y * y
      next unless sq > TOO_SHORT_SQ

      angle = Math.acos(clamp(x / Math.sqrt(sq), -1.0, 1.0))
      by_angle[y < 0.0 ? -angle : angle] = k
    end
    by_angle.keys.sort.map { |angle| reader.objects[by_angle[angle] - 1] }
  end

  def calc_face_centre(face)
    mesh = face.mesh
    total = 0.0
    weighted = [0.0, 0.0, 0.0]
    (1..mesh.count_polygons).each do |i|
      p0, p1, p2 = mesh.polygon_points_at(i)[0, 3].map { |p| xyz(p) }
      a = length(cross(sub(p2, p0), sub(p1, p0)))
      total += a
      weighted = add(weighted, scale(add(add(p0, p1), p2), a))
    end
    point(total > NEAR_ZERO ? scale(weighted, 0.3333333333333333 / total) : weighted)
  end

  # ---- transitions, colours and curves ------------------------------------------------

  def transition_number(a, b, t)
    va = a.to_f
    vb = b.to_f
    va + (vb - va) * t.to_f
  end

  def transition_point(a, b, t); point(lerp(xyz(a), xyz(b), t.to_f)); end

  def transition_vector(a, b, t)
    va = xyz(a)
    vb = xyz(b)
    t = t.to_f
    la = length(va)
    lb = length(vb)
    w = va
    if la > NEAR_ZERO && lb > NEAR_ZERO
      ua = scale(va, 1.0 / la)
      ub = scale(vb, 1.0 / lb)
      c = clamp(dot(ua, ub), -1.0, 1.0)
      if c < -PARALLEL
        axis = ua[2].abs < PARALLEL ? [ua[1], -ua[0], 0.0] : [0.0, ua[2], -ua[1]]
        w = rotate(va, axis, t * Math::PI)
      elsif c < PARALLEL
        w = rotate(va, unit(cross(ua, ub)), Math.acos(c) * t)
      end
    end
    vector(set_length(w, la + (lb - la) * t))
  end

  def transition_transformation(a, b, t)
    a = matrix(a)
    b = matrix(b)
    t = t.to_f
    bi = inverse(b)
    sa = axis_scale(a)
    sb = axis_scale(b)
    ax = column(a, 0)
    za = unit(sa[2].abs > NEAR_ZERO ? scale(column(a, 2), 1.0 / sa[2]) : column(a, 2))
    zb = unit(sb[2].abs > NEAR_ZERO ? scale(column(b, 2), 1.0 / sb[2]) : column(b, 2))
    c = dot(za, zb)
    swing = set_length(c.abs >= PARALLEL ? ax : cross(za, zb), 1.0)
    theta = Math.acos(clamp(c, -1.0, 1.0))
    w = transform_vector(bi, rotate(ax, swing, theta))
    wx = w[0] * sb[0]
    wy = w[1] * sb[1]
    r = Math.sqrt(wx * wx + wy * wy)
    phi = r > NEAR_ZERO ? Math.acos(clamp(wx / r, -1.0, 1.0)) : 0.0
    phi = -phi if wy < 0.0
    z = rotate(za, swing, theta * t)
    x = rotate(rotate(ax, swing, theta * t), z, -phi * t)
    y = cross(z, x)
    s = lerp(sa, sb, t)
    result(from_vectors(set_length(x, s[0]), set_length(y, s[1]), set_length(z, s[2]),
                        lerp(origin_point(a), origin_point(b), t)))
  end

  def channels(color)
    color = Sketchup::Color.new(color) unless color.is_a?(Sketchup::Color)
    [color.red, color.green, color.blue, color.alpha].map { |v| v.to_i & 0xFF }
  end

  def blend(a, b, t); Sketchup::Color.new(*a.zip(b).map { |x, y| (x + ((y - x) * t).to_i) & 0xFF }); end

  def transition_color(a, b, t)
    ca = channels(a)
    cb = channels(b)
    blend(ca, cb, clamp(t.to_f, 0.0, 1.0))
  end

  def blend_colors(colors, t)
    raise TypeError, "Expected an array for the 'colors' parameter!" unless colors.is_a?(Array)
    raise TypeError, "Expected at least one color but got none!" if colors.empty?
    return Sketchup::Color.new(*channels(colors[0])) if colors.size == 1

    n = colors.size
    x = (n - 1) * clamp(t.to_f, 0.0, 1.0)
    i = x.to_i
    j = i + 1 == n ? i : i + 1
    blend(channels(colors[i]), channels(colors[j]), x - i)
  end

  def rigid_interpolation(a, b, t)
    bi = inverse(b)
    ax = column(a, 0)
    az = column(a, 2)
    c = dot(az, column(b, 2))
    swing = set_length(c.abs >= PARALLEL ? ax : cross(az, column(b, 2)), 1.0)
    theta = Math.acos(clamp(c, -1.0, 1.0))
    w = transform_vector(bi, rotate(ax, swing, theta))
    phi = Math.acos(clamp(w[0], -1.0, 1.0))
    phi = -phi if w[1] < 0.0
    z = rotate(az, swing, theta * t)
    x = rotate(rotate(ax, swing, theta * t), z, -phi * t)
    from_vectors(x, cross(z, x), z, lerp(column(a, 3), column(b, 3), t))
  end

  def frame_up(up, direction)
    d = unit(direction)
    unit(sub(up, scale(d, dot(d, up))))
  end

  def transition_camera(a, b, t)
    t = clamp(t.to_f, 0.0, 1.0)
    xa = xyz(a.xaxis)
    xb = xyz(b.xaxis)
    da = xyz(a.direction)
    db = xyz(b.direction)
    ua = frame_up(xyz(a.up), da)
    ub = frame_up(xyz(b.up), db)
    ea = xyz(a.eye)
    eb = xyz(b.eye)
    f = rigid_interpolation(from_vectors(xa, da, ua, ea), from_vectors(xb, db, ub, eb), t)
    eye = column(f, 3)
    camera = Sketchup::Camera.new(point(eye), point(add(eye, column(f, 1))), vector(column(f, 2)))
    between = ->(name) { (va = a.send(name).to_f) + (b.send(name).to_f - va) * t }
    camera.aspect_ratio = between.call(:aspect_ratio)
    pa = a.perspective? ? true : false
    pb = b.perspective? ? true : false
    return camera if pa != pb

    camera.perspective = pa
    if pa
      camera.focal_length = between.call(:focal_length)
      camera.fov = between.call(:fov)
      camera.image_width = between.call(:image_width)
    else
      camera.height = between.call(:height)
    end
    camera
  end

  def calc_cubic_bezier_point(t, p0, p1, p2, p3)
    t = t.to_f
    p0, p1, p2, p3 = [p0, p1, p2, p3].map { |p| xyz(p) }
    s = 1.0 - t
    point(add(add(scale(p0, s * s * s), scale(p1, 3.0 * t * s * s)), add(scale(p2, 3.0 * t * t * s), scale(p3, t * t * t))))
  end

  def calc_cubic_bezier_slope(t, p0, p1, p2, p3)
    t = t.to_f
    p0, p1, p2, p3 = [p0, p1, p2, p3].map { |p| xyz(p) }
    vector(add(add(scale(p0, 6.0 * t - 3.0 * t * t - 3.0), scale(p1, 9.0 * t * t - 12.0 * t + 3.0)),
               add(scale(p2, 6.0 * t - 9.0 * t * t), scale(p3, 3.0 * t * t))))
  end

  def circle(centre, u, v, radius, count, offset)
    step = 6.283185307179586 / count
    a = offset
    Array.new(count) do
      p = point(add(centre, add(scale(u, Math.cos(a) * radius), scale(v, Math.sin(a) * radius))))
      a += step
      p
    end
  end

  def get_points_on_circle2d(centre, radius, count = 16, offset = 0.0)
    cx, cy, cz = xyz(centre)
    r = radius.to_f
    count = count.to_i
    step = 6.283185307179586 / count
    a = offset.to_f
    Array.new(count) do
      p = Geom::Point3d.new(cx + Math.cos(a) * r, cy + Math.sin(a) * r, cz)
      a += step
      p
    end
  end

  def get_points_on_circle3d(centre, normal, radius, count = 16, offset = 0.0)
    n = xyz(normal)
    u = unit(cross(n[2].abs < PARALLEL ? [0.0, 0.0, 1.0] : [0.0, 1.0, 0.0], n))
    u = unit(cross([0.0, 1.0, 0.0], n)) if dot(u, u) <= TOO_SHORT_SQ
    v = unit(cross(n, u))
    circle(xyz(centre), u, v, radius.to_f, count.to_i, offset.to_f)
  end

  # ---- transformation queries and edits ----------------------------------------------

  def get_matrix_scale(t); vector(axis_scale(matrix(t))); end

  def scale_matrix(t, factors)
    m = matrix(t)
    s = xyz(factors)
    3.times { |i| set_column(m, i, scale(column(m, i), s[i])) }
    result(m)
  end

  def set_matrix_scale(t, lengths)
    m = matrix(t)
    s = xyz(lengths)
    3.times { |i| set_column(m, i, set_length(column(m, i), s[i])) }
    set_column(m, 3, origin_point(m))
    m[15] = 1.0
    result(m)
  end

  def extract_matrix_scale(t)
    m = matrix(t)
    3.times do |i|
      set_column(m, i, set_length(column(m, i), 1.0))
      m[4 * i + 3] = 0.0
    end
    set_column(m, 3, origin_point(m))
    m[15] = 1.0
    result(m)
  end

  def extract_matrix_w_factor(t)
    m = matrix(t)
    w = m[15]
    if w.abs > NEAR_ZERO
      4.times { |i| set_column(m, i, scale(column(m, i), 1.0 / w)) }
      m[15] = 1.0
    end
    result(m)
  end

  def is_matrix_flipped?(t)
    m = matrix(t)
    dot(cross(column(m, 0), column(m, 1)), column(m, 2)) < 0.0
  end

  def is_matrix_uniform?(t)
    m = matrix(t)
    x = column(m, 0)
    y = column(m, 1)
    z = column(m, 2)
    dot(x, y).abs < 0.001 && dot(x, z).abs < 0.001 && dot(y, z).abs < 0.001
  end

  def perpendicular(n); set_length(n[2].abs < PARALLEL ? [-n[1], n[0], 0.0] : [n[2], 0.0, -n[0]], 1.0); end

  def rotate_axis_to(t, direction, moved, fallback)
    m = matrix(t)
    p = unit(column(m, moved))
    q = unit(xyz(direction))
    return result(m) if dot(p, p) <= TOO_SHORT_SQ || dot(q, q) <= TOO_SHORT_SQ

    c = dot(p, q)
    return result(m) if c > PARALLEL

    if c < -PARALLEL
      r = set_length(column(m, fallback), 1.0)
      r = perpendicular(p) if dot(cross(r, p), cross(r, p)) <= TOO_SHORT_SQ
    else
      r = set_length(cross(p, q), 1.0)
    end
    zero = [0.0, 0.0, 0.0]
    from = from_vectors(p, unit(cross(r, p)), r, zero)
    to = from_vectors(q, unit(cross(r, q)), r, zero)
    turned = multiply(multiply(to, inverse(from)), m)
    turned[12, 4] = m[12, 4]
    result(turned)
  end

  def rotate_matrix_xaxis_to_dir(t, direction); rotate_axis_to(t, direction, 0, 1); end
  def rotate_matrix_yaxis_to_dir(t, direction); rotate_axis_to(t, direction, 1, 2); end
  def rotate_matrix_zaxis_to_dir(t, direction); rotate_axis_to(t, direction, 2, 0); end
end
