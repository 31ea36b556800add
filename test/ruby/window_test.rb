# frozen_string_literal: true

# KAVRO::Window on windows a test makes: handle checks, states, relatives,
# captions, geometry and placement, window data, messages, layered
# attributes, icons, what lies under a point, capture and input methods.
require "helper"
require "kavro_sim"
require "kavro_sim/icons"

class WindowTest < Minitest::Test
  DESKTOP = KavroSim::Desktop.build(:docking_pane)
  require KavroTest::EXTENSION
  W = KAVRO::Window
  K = KavroSim
  INVALID = "Given handle does not reference a valid window!"

  def setup
    @made = []
  end

  def teardown
    @made.reverse_each { |h| K.destroy_window(h) if K.window?(h) }
  end

  def make(text = "Test window", style: K::WS_OVERLAPPEDWINDOW | K::WS_VISIBLE, **options)
    K.create_window("KvWindowTest", text, style: style, x: 40, y: 50, width: 300, height: 200, **options)
     .tap { |h| @made << h }
  end

  def child(parent, text = "", x: 10, y: 10, width: 50, height: 40, style: K::WS_CHILD | K::WS_VISIBLE)
    K.create_window("KvChildTest", text, style: style, parent: parent, x: x, y: y, width: width, height: height)
     .tap { |h| @made << h }
  end

  def test_window_arguments_are_checked
    gone = make
    K.destroy_window(gone)
    [-> { W.get_rect(gone) }, -> { W.is_child?(make, gone) }, -> { W.set_parent(make, 12_345) },
     -> { W.set_pos(gone, 0, 0, 0, 0, 0, 0) }, -> { W.get_child_windows(gone) }].each do |call|
      assert_equal INVALID, assert_raises(TypeError) { call.call }.message
    end
    assert_equal "Given handle does not reference a valid menu!",
                 assert_raises(TypeError) { W.set_menu(make, 0x7777) }.message
    refute W.is_valid?(0)
    refute W.is_valid?(gone)
    assert W.is_valid?(DESKTOP.main_window)
    assert_raises(TypeError) { W.is_valid?(nil) }
    # nil is the null window: Windows answers for it as it does.
    assert_equal "", W.get_caption(nil)
  end

  def test_states_showing_and_input
    h = make
    assert W.is_visible?(h)
    assert W.is_unicode?(h)
    assert W.is_restored?(h)
    assert W.is_resizeable(h)
    assert W.maximize(h)
    assert W.is_maximized?(h)
    refute W.is_restored?(h)
    assert W.restore(h)
    assert W.is_restored?(h)
    assert W.minimize(h)
    assert W.is_minimized?(h)
    refute W.is_restored?(h)
    assert W.restore(h)
    assert W.is_restored?(h)
    # The null window has no state to change.
    %i[maximize minimize restore].each { |f| refute W.public_send(f, nil), f }
    refute_equal 0, W.show(h, K::SW_HIDE), "it was visible"
    refute W.is_visible?(h)
    W.show(h, K::SW_SHOW)

    assert W.is_input_enabled(h)
    refute W.enable_input(h, false), "was enabled"
    refute W.is_input_enabled(h)
    assert W.enable_input(h, true), "was disabled"
    assert W.is_input_enabled(h)
  end

  def test_relatives_identity_and_caption
    h = make
    c = child(h, "Kid")
    g = child(c, "Grandkid")
    assert_equal h, W.get_parent(c)
    assert W.is_child?(g, h)
    refute W.is_child?(h, g)
    assert_equal h, W.get_ancestor(g, 2) # GA_ROOT
    assert_equal c, W.get_related(h, 5) # GW_CHILD
    other = make("Other")
    assert_equal h, W.set_parent(c, other)
    assert_equal other, W.get_parent(c)

    assert_equal "KvWindowTest", W.get_class_name(h)
    assert W.set_caption(h, "Fen\u00eatre \u{1F600}")
    assert_equal "Fen\u00eatre \u{1F600}", W.get_caption(h)
    assert_equal "Fen\u00eatre \u{1F600}", K.text(h)
    assert_equal "", W.get_caption(child(h))
    tid, pid = K.thread_process(h)
    assert_equal [tid, pid], [W.get_thread_id(h), W.get_process_id(h)]
    assert_equal K.process_id, W.get_process_id(h)
    assert_equal W.get_long(h, K::GWLP_HINSTANCE), W.get_module_handle(h) || 0
  end

  def test_the_executable_behind_a_window
    own = make
    name = W.get_executable_name(own)
    path = W.get_executable_path(own)
    refute_includes path, "\\"
    assert path.end_with?("/#{name}"), [path, name].inspect
    assert_equal Encoding::UTF_8, path.encoding
    return unless K.capability?(:simulated_processes)

    pid = K.create_process("C:\\Program Files\\Cad \u00c9diteur\\cad.exe")
    other = K.create_window("KvOther", "Other", style: K::WS_POPUP, process: pid)
    @made << other
    assert_equal "cad.exe", W.get_executable_name(other)
    assert_equal "C:/Program Files/Cad \u00c9diteur/cad.exe", W.get_executable_path(other)
    K.deny_process_access(pid, 0x410) # PROCESS_QUERY_INFORMATION | PROCESS_VM_READ
    assert_nil W.get_executable_name(other)
    assert_nil W.get_executable_path(other)
  end

  def test_geometry_round_trips
    h = make
    assert W.set_rect(h, 10, 20, 210, 170)
    assert_equal [10, 20, 210, 170], W.get_rect(h)
    assert_equal [10, 20], W.get_origin(h)
    assert_equal [200, 150], W.get_size(h)
    assert W.set_origin(h, 30, 40, false)
    assert_equal [30, 40, 230, 190], W.get_rect(h)
    assert W.set_size(h, 220, 90)
    assert_equal [30, 40, 250, 130], W.get_rect(h)
    assert W.move(h, 5, 6, 200, 80)
    assert W.move(h, 5, 6, 200, 80, false)
    assert_equal [5, 6, 205, 86], W.get_rect(h)
    assert W.set_pos(h, 0, 7, 8, 160, 50, 0)
    assert_equal [7, 8, 167, 58], W.get_rect(h)
    # Without a frame, client and window rectangles agree.
    popup = make(style: K::WS_POPUP | K::WS_VISIBLE)
    W.set_rect(popup, 100, 100, 200, 150)
    assert_equal [0, 0, 100, 50], W.get_client_rect(popup)
    assert_equal [103, 104], W.client_to_screen(popup, 3, 4)
    assert_equal [-3, -4], W.screen_to_client(popup, 97, 96)
    c = child(popup, x: 10, y: 20)
    assert_equal [11, 22], W.map_point(c, popup, 1, 2)
    assert_equal [111, 122], W.map_point(c, nil, 1, 2)
    # A rectangle wider and taller than the 32-bit range: the size reaches
    # Win32 wrapped around, as Windows computes it, and a negative size is
    # taken as none.
    assert W.set_rect(popup, -1, -2, 2_147_483_647, 2_147_483_647, false)
    assert_equal [-1, -2, -1, -2], W.get_rect(popup)
    # A plain popup needs no more room than its client area.
    assert_equal [1, 2, 3, 4], W.adjust_rect([1, 2, 3, 4], K::WS_POPUP, false, 0)
    assert_equal "Expected an array for the 'rect' parameter!",
                 assert_raises(TypeError) { W.adjust_rect(5, 0, false, 0) }.message
    {
      -> { W.move(h, 1, 2, 3) } => "Wrong number of arguments! Expected 5..6 arguments.",
      -> { W.set_rect(h, 1, 2, 3) } => "Wrong number of arguments! Expected 5..6 arguments.",
      -> { W.set_origin(h, 1) } => "Wrong number of arguments! Expected 3..4 arguments.",
      -> { W.set_size(h, 1, 2, 3, 4) } => "Wrong number of arguments! Expected 3..4 arguments.",
      -> { W.set_resizeable(h) } => "Wrong number of arguments! Expected 2..3 arguments.",
    }.each { |call, message| assert_equal message, assert_raises(ArgumentError) { call.call }.message }
    assert_raises(TypeError) { W.set_rect(h, "1", 2, 3, 4) }
    assert_raises(RangeError) { W.set_size(h, 2**40, 1) }
  end

  # set_rect, set_origin and set_size show the window; without activation
  # the active window stays as it is.
  def test_placing_shows_and_activates_only_when_asked
    a = make
    b = make("Hidden", style: K::WS_OVERLAPPEDWINDOW)
    K.activate(a)
    assert W.set_rect(b, 0, 0, 100, 100, false)
    assert W.is_visible?(b)
    assert_equal a, W.get_active
    assert W.is_active?(a)
    W.set_rect(b, 0, 0, 100, 100)
    assert_equal b, W.get_active
    assert_equal b, W.set_active(a)
  end

  def test_placement_round_trip
    h = make
    # The Arrays are checked first, in order, before any number is read.
    assert_equal "Expected an array for the 'min_pt' parameter!",
                 assert_raises(TypeError) { W.set_placement(h, nil, nil, nil, :no, :no) }.message
    assert_equal "Expected an array for the 'max_pt' parameter!",
                 assert_raises(TypeError) { W.set_placement(h, nil, 1, [1, 2], nil, :no) }.message
    assert_equal "Expected an array for the 'rect' parameter!",
                 assert_raises(TypeError) { W.set_placement(h, 0, nil, [1, 2], [3, 4], nil) }.message
    assert W.set_placement(h, 1, K::SW_SHOWNORMAL, [1, 2], [3, 4], [20, 30, 220, 180]) # WPF_SETMINPOSITION
    length, _flags, show, min_pt, max_pt, rect = W.get_placement(h)
    assert_equal 44, length
    assert_equal K::SW_SHOWNORMAL, show
    assert_equal [1, 2], min_pt
    assert_equal [-1, -1], max_pt, "kept only while the window is maximized"
    assert_equal [20, 30, 220, 180], rect
    # Maximized, the window goes to the maximized position given, and the
    # placement reports it.
    W.maximize(h)
    assert W.set_placement(h, 0, K::SW_SHOWMAXIMIZED, [5, 6], [30, 40], [20, 30, 220, 180])
    _, _, show, min_pt, max_pt, = W.get_placement(h)
    assert_equal [K::SW_SHOWMAXIMIZED, [1, 2], [30, 40]], [show, min_pt, max_pt]
  end

  def test_set_resizeable
    h = make
    K.clear_messages(h)
    refute W.set_resizeable(h, true), "it has a sizing frame already"
    assert_empty K.messages(h), "and the window was not touched"
    assert W.set_resizeable(h, false, false)
    refute W.is_resizeable(h)
    assert_equal 0, K.style(h) & 0x40000
    assert W.set_resizeable(h, true)
    assert W.is_resizeable(h)
  end

  def test_window_and_class_data_are_64_bit
    h = make
    big = 0x1_2345_6789
    assert_equal 0, W.set_long(h, K::GWLP_USERDATA, big)
    assert_equal big, W.get_long(h, K::GWLP_USERDATA)
    assert_equal big, W.set_long(h, K::GWLP_USERDATA, -5)
    assert_equal(-5, W.get_long(h, K::GWLP_USERDATA))
    assert_equal K.style(h), W.get_long(h, K::GWL_STYLE)
  end

  def test_messages
    h = make
    K.clear_messages(h)
    W.send_message(h, 0x0400, 2**64 - 1, -1)
    assert_includes K.messages(h).map(&:first), 0x0400
    K.pump(0)
    assert W.post_message(h, 0x0401, 7, -2)
    assert W.peek_message2(h, 0x0401, 0x0401, 0)
    hwnd, message, wparam, lparam, time, point = W.peek_message(h, 0x0401, 0x0401, 1) # PM_REMOVE
    assert_equal [h, 0x0401, 7, -2], [hwnd, message, wparam, lparam]
    assert_kind_of Integer, time
    assert_equal 2, point.size
    assert_nil W.peek_message(h, 0x0401, 0x0401, 1)
    refute W.peek_message2(h, 0x0401, 0x0401, 0)
  end

  def test_close
    h = make
    assert W.close(h)
    K.pump(0)
    refute K.window?(h)
    refute W.close(nil), "a request sent to no window closes nothing"
  end

  def test_layered_attributes_follow_the_extended_style
    h = make
    refute W.set_layered_attributes(h, [1, 2, 3], 200, 2), "not a layered window yet"
    assert_equal [[0, 0, 0], 0, 0], W.get_layered_attributes(h)
    W.set_long(h, K::GWL_EXSTYLE, K.ex_style(h) | K::WS_EX_LAYERED)
    assert W.set_layered_attributes(h, [10, 20, "\x1E"], "A", 3)
    assert_equal [[10, 20, 30], 65, 3], W.get_layered_attributes(h)
    assert W.set_layered_attributes(h, 0x030201, 300, 3)
    assert_equal [[1, 2, 3], 300 & 0xFF, 3], W.get_layered_attributes(h)
    assert_raises(TypeError) { W.set_layered_attributes(h, [1, 2, 3], "", 1) }
  end

  def test_background_colour_paints_the_client_area_and_stays_with_the_class
    h = make
    assert_nil W.set_background_color(h, Sketchup::Color.new(10, 20, 30))
    assert_equal 0x1E140A, K.pixel(h, 5, 5)
    first = W.get_class_long(h, -10) # GCLP_HBRBACKGROUND
    refute_equal 0, first
    assert_nil W.set_background_color(h, [200, 100, 0], :ignored)
    assert_equal 0x0064C8, K.pixel(h, 20, 20)
    refute_equal first, W.get_class_long(h, -10)
    assert_equal "Wrong number of arguments! Expected 2..3 arguments.",
                 assert_raises(ArgumentError) { W.set_background_color(h) }.message
  end

  # A class that cannot be given the brush (the desktop's, another
  # process's) keeps its own, and the new brush is not kept either.
  def test_a_background_colour_the_class_refuses_is_not_kept
    desktop = K.desktop_window
    before = W.get_class_long(desktop, -10) # GCLP_HBRBACKGROUND
    objects = K.gdi_objects
    3.times { assert_nil W.set_background_color(desktop, [1, 2, 3]) }
    assert_equal before, W.get_class_long(desktop, -10)
    skip "Wine does not count GDI objects" unless K.capability?(:substitute) || objects.positive?
    assert_equal objects, K.gdi_objects
  end

  def test_refresh_lays_the_window_out_again
    h = make
    K.clear_messages(h)
    assert W.refresh(h)
    assert_includes K.messages(h).map { |m, w, l| [m, w, l] }, [K::WM_SIZE, 0, 0]
    assert W.is_input_enabled(h), "enabled again after the layout"
    refute W.refresh(nil), "the null window is not the whole desktop"
  end

  def test_icons_from_files
    h = make
    good = KavroSim::Icons.write(File.join(KavroTest.scratch_dir, "good.ico"))
    assert W.set_icon(h, good)
    big = W.send_message(h, K::WM_GETICON, 1, 0)
    small = W.send_message(h, K::WM_GETICON, 0, 0)
    refute_equal 0, big
    assert_equal big, small
    assert W.set_icon(h, good.tr("/", "\\")), "either separator"
    refute_equal big, W.send_message(h, K::WM_GETICON, 1, 0)
    refute W.set_icon(nil, good), "the null window takes no icon"

    bytes = KavroSim::Icons.bytes(sizes: [16])
    broken = {
      "missing.ico" => nil,
      "short.ico" => bytes[0, 4],
      "cut-directory.ico" => bytes[0, 12],
      # The one entry says its image lies beyond the end of the file.
      "past-end.ico" => bytes.dup.tap { |b| b[6 + 12, 4] = [bytes.bytesize - 8].pack("V") },
      "huge-size.ico" => bytes.dup.tap { |b| b[6 + 8, 4] = [0x7FFF_FFF0].pack("V") },
      "no-images.ico" => [0, 1, 0].pack("v3"),
    }
    broken.each do |name, content|
      path = File.join(KavroTest.scratch_dir, name)
      File.binwrite(path, content) if content
      refute W.set_icon(h, path), name
    end
  end

  # The window under the caret: the caret's position is in the client
  # coordinates of its own window, and hidden and disabled children are
  # passed over for their parent. Without a caret there is none.
  def test_the_window_under_the_caret
    h = make(style: K::WS_POPUP | K::WS_VISIBLE)
    W.set_rect(h, 300, 300, 500, 500)
    c = child(h, x: 10, y: 10, width: 50, height: 50)
    K.destroy_caret
    assert_nil W.get_caret_window, "no caret"
    # The caret's window, its client point => the window under it.
    { [c, 5, 5] => c, [h, 20, 20] => c, [h, 100, 100] => h }.each do |(owner, x, y), under|
      K.create_caret(owner, 2, 10)
      K.set_caret_pos(x, y)
      assert_equal under, W.get_caret_window, [owner == c ? :child : :parent, x, y].inspect
    end
    K.set_caret_pos(20, 20)
    W.enable_input(c, false)
    assert_equal h, W.get_caret_window, "a disabled child"
    W.enable_input(c, true)
    W.show(c, K::SW_HIDE)
    assert_equal h, W.get_caret_window, "a hidden child"
  ensure
    K.destroy_caret
  end

  def test_capture_focus_and_menu
    h = make
    K.set_capture(h)
    assert_equal h, W.get_capture_window
    K.release_capture
    assert_nil W.get_capture_window
    K.activate(h)
    c = child(h)
    W.set_keyboard_focus(c)
    assert_equal c, W.get_keyboard_focus
    assert_equal c, K.focus
    menu = DESKTOP.menu_bar
    assert_equal DESKTOP.menu_bar, W.get_menu(DESKTOP.main_window)
    assert W.set_menu(h, nil)
    assert_nil W.get_menu(h)
    assert W.draw_menu_bar(DESKTOP.main_window)
    refute_nil menu
  end

  def test_input_method_of_the_focused_window
    skip "no input-method contexts here (Wine's null display driver has none)" unless K.capability?(:input_method_contexts)
    h = make
    K.activate(h)
    K.set_focus(h)
    context = W.imm_get_current
    refute_nil context
    assert W.imm_is_english?
    # Native input without katakana is what is not English, whatever else
    # the mode holds (full shape 8, roman 16).
    { 1 => false, 9 => false, 17 => false, 3 => true, 2 => true, 8 => true, 0 => true }.each do |mode, english|
      assert K.set_conversion_mode(mode), mode.to_s
      assert_equal english, W.imm_is_english?, format("conversion mode 0x%X", mode)
    end
    assert_equal context, W.imm_toggle(nil), "detached, the context it had is answered"
    assert_nil W.imm_get_current
    assert W.imm_is_english?, "no context: keys give their letters"
    assert_nil W.imm_toggle(context)
    assert_equal context, W.imm_get_current
  end
end
