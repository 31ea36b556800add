# frozen_string_literal: true

# get_viewport_snapshot: the viewport window's pixels, borders included, as a
# JPEG file, whole or as a centred crop; false whenever nothing is written.
require "observer_support"

class ViewportSnapshotTest < Minitest::Test
  include ObserverSupport

  BLOCK = 32
  # JPEG is lossy: colours in the middle of a flat block stay this close
  # (blocks of two 16-pixel units, so their middles lie in flat units).
  TOLERANCE = 24

  def setup
    super
    @view = desktop.viewport
    @saved = K.rect(@view)
  end

  def teardown
    left, top, right, bottom = @saved
    x, y = K.screen_to_client(K.parent(@view), left, top)
    K.move_window(@view, x, y, right - left, bottom - top)
  end

  # Gives the viewport window a size, in its place.
  def size_viewport(width, height)
    x, y = K.screen_to_client(K.parent(@view), *@saved[0, 2])
    K.move_window(@view, x, y, width, height)
  end

  def path(name = "view.jpg")
    File.join(KavroTest.fresh_dir, name)
  end

  def rgb(color)
    [color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF]
  end

  # Checks the middle of every block of the painted pattern that the image
  # shows whole; (dx, dy) is where the image's (0, 0) lies in the window.
  def assert_blocks(image, dx: 0, dy: 0)
    width, height, pixels = image
    checked = 0
    (0...height).step(BLOCK) do |y0|
      (0...width).step(BLOCK) do |x0|
        x = x0 + BLOCK / 2 - (dx % BLOCK)
        y = y0 + BLOCK / 2 - (dy % BLOCK)
        next unless x.between?(2, width - 3) && y.between?(2, height - 3)

        got = pixels.byteslice((y * width + x) * 3, 3).bytes
        want = rgb(K.block_color(x + dx, y + dy, BLOCK))
        assert got.zip(want).all? { |g, w| (g - w).abs <= TOLERANCE }, "pixel (#{x}, #{y}): #{got} is not #{want}"
        checked += 1
      end
    end
    assert_operator checked, :>, 4
  end

  # How far, on average per channel, the image differs from the painted
  # pattern when its (0, 0) lies at (dx, dy) in the window. JPEG keeps the
  # right place within a few units; a place some pixels off puts a good part
  # of the image over the neighbouring blocks.
  def mean_difference(image, dx, dy)
    width, height, pixels = image
    bytes = pixels.bytes
    colours = {}
    total = 0
    height.times do |y|
      width.times do |x|
        want = colours[[(x + dx) / BLOCK, (y + dy) / BLOCK]] ||= rgb(K.block_color(x + dx, y + dy, BLOCK))
        at = (y * width + x) * 3
        3.times { |c| total += (bytes[at + c] - want[c]).abs }
      end
    end
    total.fdiv(width * height * 3)
  end

  def test_the_whole_viewport_window_borders_included
    size_viewport(301, 211)
    K.set_style(@view, K.style(@view) | K::WS_BORDER)
    K.paint_blocks(@view, BLOCK)
    file = path("view.png") # the name's extension changes nothing: JPEG
    assert_equal true, S.get_viewport_snapshot(file)
    image = K.decode_jpeg(file)
    refute_nil image, "no JPEG written"
    assert_equal [301, 211], image[0, 2]
    assert_blocks(image)
  ensure
    K.set_style(@view, K.style(@view) & ~K::WS_BORDER)
  end

  def test_a_centred_crop_of_odd_sizes
    size_viewport(801, 600)
    K.paint_blocks(@view, BLOCK)
    file = path
    assert_equal true, S.get_viewport_snapshot(file, 201, 101)
    image = K.decode_jpeg(file)
    assert_equal [201, 101], image[0, 2]
    # 801 / 2 - 201 / 2 = 300 and 600 / 2 - 101 / 2 = 250: every pixel of
    # the crop, not only the middles of the blocks, lies where it belongs.
    assert_blocks(image, dx: 300, dy: 250)
    assert_operator mean_difference(image, 300, 250), :<, 6
    # A size of 0 or below takes the whole window.
    assert_equal true, S.get_viewport_snapshot(file, 0, 50)
    assert_equal [801, 600], K.decode_jpeg(file)[0, 2]
  end

  def test_nothing_is_written_when_it_cannot_be
    size_viewport(200, 100)
    file = path
    assert_equal false, S.get_viewport_snapshot(file, 201, 50) # larger than the capture
    assert_equal false, S.get_viewport_snapshot(File.join(file, "no", "such", "dir.jpg"))
    refute File.exist?(file)
  end

  def test_arguments
    [[], ["a.jpg", 1], ["a.jpg", 1, 2, 3]].each do |args|
      e = assert_raises(ArgumentError) { S.get_viewport_snapshot(*args) }
      assert_equal "Wrong number of arguments! Expected 1 or 3 arguments.", e.message
    end
    assert_raises(TypeError) { S.get_viewport_snapshot(:path) }
    assert_raises(TypeError) { S.get_viewport_snapshot(path, nil, 10) }
  end

  def test_false_while_gdiplus_is_not_running
    skip "Wine's GDI+ goes on working after its shutdown" unless K.capability?(:substitute)

    K.stop_gdiplus
    file = path
    assert_equal false, S.get_viewport_snapshot(file)
    refute File.exist?(file)
  ensure
    K.start_gdiplus
  end

  # Without a host main window there is no viewport: nothing is captured,
  # the screen least of all. The reduced extension has no snapshot at all.
  def test_without_a_viewport_and_in_the_reduced_extension
    code = <<~RUBY
      require "kavro_sim"
      KavroSim.start_gdiplus
      require ARGV[0]
      file = File.join(ARGV[1], "screen.jpg")
      p [KAVRO::Sketchup.respond_to?(:get_viewport_snapshot) && KAVRO::Sketchup.get_viewport_snapshot(file),
         File.exist?(file)]
    RUBY
    dir = KavroTest.fresh_dir
    { KavroTest::EXTENSION => "[false, false]\n", "kavrolib27_win64" => "[false, false]\n" }.each do |ext, want|
      out, err, ok = KavroTest.ruby("ARGV.replace([#{ext.inspect}, #{dir.inspect}])\n#{code}")
      assert ok, err
      assert_equal want, out, ext
    end
    out, err, ok = KavroTest.ruby(<<~RUBY)
      require "kavro_sim"
      KavroSim::Desktop.build(:docking_pane)
      require "kavrolib27_win64"
      p KAVRO::Sketchup.respond_to?(:get_viewport_snapshot)
    RUBY
    assert ok, err
    assert_equal "false\n", out
  end
end
