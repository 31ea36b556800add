# frozen_string_literal: true

require "kavro_sim/host"
require "kavro_sim/input"

module KavroSim
  # Builds the windows of a running host in this process and thread: the main
  # frame with its menu bar and the bars, panes and view inside it, with the
  # window classes the host uses in that generation. Build the desktop before
  # the extension loads: the extension looks for these windows once, at load.
  #
  #   desktop = KavroSim::Desktop.build(:docking_pane)
  #   desktop.main_window  # => the frame's handle
  #
  # Generations: :older_frame (host 12 and below: MFC control bars, status bar
  # and scenes bar both "msctls_statusbar32"), :docking_pane (13 to 22: dock
  # panes, a ribbon status bar) and :qt (23 and later: Qt windows, no panes).
  #
  # Options of build (all generations unless said):
  #   version:       the host version (else KavroSim::Host.version, else the
  #                  generation's default)
  #   dock_panes:    how many "Afx:DockPane" windows (docking pane only,
  #                  default 4, or 8 with docked trays; the first four are
  #                  the toolbar containers top, bottom, left, right, the next
  #                  four the tray dock panes top, bottom, left, right)
  #   dialogs:       how many owned dialogs stand above the frame ("#32770";
  #                  on Qt hosts "QWidget" and "QToolWindow" in turn)
  #   tool_dialogs:  English titles of the host's own tool dialogs to open
  #                  ("Entity Info", "Materials", ...), captioned in the
  #                  host's language (Host.set_strings "Localizable.strings");
  #                  hosts before 16 put them away and bring them back on the
  #                  dialogs toggle command (WM_COMMAND 21926)
  #   docked_trays:  the tray dock pane of each docked tray (:top, :bottom,
  #                  :left, :right; docking pane hosts from 16). Trays in one
  #                  pane are tabs of one group: the first is shown, the
  #                  others are hidden in the same place
  #   floating_trays: how many trays float in mini frames (hosts from 16)
  #   toolbars:      how many floating toolbars, as the generation builds them
  #   sliders:       how many sliders stand between the trays and the view
  #                  (docking pane only)
  #   foreign:       true builds a dialog, a floating tray and a floating
  #                  toolbar in another simulated process (the substitute only;
  #                  nothing on real Win32)
  #   decoys:        true adds windows discovery must pass over: an "Afx:"
  #                  frame class without ":b:" in this process, and on the
  #                  substitute a host-like frame in another process
  #   active_model:  false runs the host with no active model
  #   qt_viewport_class: the class of the Qt viewport window (Qt only; newer
  #                  hosts use "Qt652QWindowIcon")
  #   menu:          the entries of the frame's menu bar, as
  #                  KavroSim.create_menu_bar takes them (MFC generations;
  #                  default: the host's menu titles, two items each)
  class Desktop
    # The host generations, oldest first.
    GENERATIONS = %i[older_frame docking_pane qt].freeze

    # The host version each generation reports unless told otherwise.
    DEFAULT_VERSIONS = { older_frame: "8.0.16846", docking_pane: "21.0.391", qt: "24.0.594" }.freeze

    # The menus of the menu bar unless the option +menu:+ gives others.
    # @api private
    MENU_TITLES = %w[File Edit View Camera Draw Tools Window Extensions Help].freeze

    # Window classes of the MFC generations (MFC names carry the instance
    # handle and the class style).
    # @api private
    FRAME_CLASS = "Afx:0000000140000000:b:0000000000010003:0000000000000006:0000000000C20551"
    # @api private
    DECOY_FRAME_CLASS = "Afx:0000000140000000:8:0000000000010003:0000000000000006"
    # @api private
    RIBBON_STATUS_BAR_CLASS = "Afx:RibbonStatusBar:0000000140000000:8:0000000000010003:0000000000000000"
    # @api private
    DOCK_PANE_CLASS = "Afx:DockPane:0000000140000000:8:0000000000010003:0000000000000000"
    # @api private
    CONTROL_BAR_CLASS = "AfxControlBar80u"
    # @api private
    STATUS_BAR_CLASS = "msctls_statusbar32"
    # @api private
    TAB_CLASS = "SysTabControl32"
    # @api private
    TOOLBAR_CLASS = "ToolbarWindow32"
    # @api private
    DIALOG_CLASS = "#32770"
    # @api private
    MINI_FRAME_CLASS = "Afx:MiniFrame:0000000140000000:8:0000000000010003:0000000000000000"
    # @api private
    TRAY_CLASS = "Afx:ControlBar:0000000140000000:8:0000000000010003:0000000000000000"
    # @api private
    TRAY_TABS_CLASS = "Afx:TabWnd:0000000140000000:8:0000000000010003:0000000000000000"
    # @api private
    PANE_DIVIDER_CLASS = "Afx:PaneDivider:0000000140000000:8:0000000000010003:0000000000000000"
    # @api private
    SLIDER_CLASS = "Afx:Slider:0000000140000000:8:0000000000010003:0000000000000000"
    # A floating toolbar of the older frame: an MFC frame class of style 8.
    # @api private
    OLD_FLOATING_TOOLBAR_CLASS = "Afx:0000000140000000:8:0000000000010003:0000000000000000:0000000000000000"
    # @api private
    QT_DIALOG_CLASSES = %w[QWidget QToolWindow].freeze
    # The styles of the Qt host's floating toolbars.
    # @api private
    QT_TOOLBAR_STYLES = [0x96000000, 0x960B0000].freeze
    # The host's dialogs toggle command (hosts before 16).
    TOGGLE_DIALOGS_COMMAND = 21_926
    # @api private
    TRAY_PANE_SIDES = %i[top bottom left right].freeze
    # Qt windows.
    # @api private
    QT_WINDOW_CLASS = "Qt5155QWindowIcon"
    # @api private
    QT_TOOL_CLASS = "Qt5155QWindowToolSaveBits"
    # @api private
    QT_POPUP_CLASS = "Qt5155QWindowPopupDropShadowSaveBits"
    # The depth of the Qt viewport below the main window (its children are
    # at depth 0).
    # @api private
    QT_VIEWPORT_DEPTH = 9

    # Control ids MFC gives the frame's parts.
    # @api private
    VIEW_ID = 0xE900
    # @api private
    STATUS_BAR_ID = 0xE801
    # @api private
    SCENES_BAR_ID = 0xE802

    # @api private
    FRAME_RECT = [100, 60, 1600, 900].freeze # x, y, width, height
    # @api private
    PANE_THICKNESS = 34
    # @api private
    TRAY_PANE_THICKNESS = 240
    # @api private
    SLIDER_THICKNESS = 4
    # @api private
    SCENES_BAR_HEIGHT = 26
    # @api private
    STATUS_BAR_HEIGHT = 24

    # ---- What was built. In the examples, +desktop+ is the test kit's
    # (a docking pane host 22.0.354 with one dialog).

    # The generation: :older_frame, :docking_pane or :qt.
    # @example
    #   desktop.generation   # => :docking_pane
    # @return [Symbol]
    attr_reader :generation

    # The version the host reports (Sketchup.version).
    # @example
    #   desktop.version   # => "22.0.354"
    # @return [String]
    attr_reader :version

    # The host's main frame.
    # @example
    #   KavroSim.text(desktop.main_window)   # => "Untitled - SketchUp Pro 2022"
    # @return [Integer]
    attr_reader :main_window

    # The window the model view draws in ({replace_viewport} gives it a
    # successor).
    # @example
    #   KavroSim.class_name(desktop.viewport)   # => "AfxFrameOrView140u"
    # @return [Integer]
    attr_reader :viewport

    # The status bar at the foot of the frame.
    # @example
    #   KavroSim.visible?(desktop.status_bar)   # => true
    # @return [Integer, nil] nil on Qt hosts
    attr_reader :status_bar

    # The scenes bar, the status bar that holds the scene tabs.
    # @example
    #   KavroSim.parent(desktop.scene_tabs) == desktop.scenes_bar   # => true
    # @return [Integer, nil] nil on Qt hosts
    attr_reader :scenes_bar

    # The scene tab control, kept in step with the model's pages.
    # @example
    #   Sketchup.active_model.pages.add("Front")
    #   KavroSim.tab_text(desktop.scene_tabs, 0)   # => "Front"
    # @return [Integer, nil] nil on Qt hosts
    attr_reader :scene_tabs

    # The dock panes: the toolbar containers top, bottom, left and right,
    # then the tray dock panes ({tray_panes}), then any further ones
    # (docking pane hosts; the older frame's four control bars).
    # @example
    #   desktop.dock_panes.size   # => 4
    # @return [Array<Integer>] empty on Qt hosts
    attr_reader :dock_panes

    # The frame's menu bar.
    # @example
    #   KavroSim.menu(desktop.main_window) == desktop.menu_bar   # => true
    # @return [Integer, nil] nil on Qt hosts
    attr_reader :menu_bar

    # The owned dialogs standing above the frame (option +dialogs:+).
    # @example
    #   desktop.dialogs.map { |dialog| KavroSim.text(dialog) }   # => ["Dialog 1"]
    # @return [Array<Integer>]
    attr_reader :dialogs

    # The windows discovery must pass over (option +decoys:+).
    # @example
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:docking_pane, decoys: true)
    #   KavroSim.text(desktop.decoys.first) == "Not the host" or raise
    # @return [Array<Integer>]
    attr_reader :decoys

    # The host's own tool dialogs, in the order of the option +tool_dialogs:+.
    # @example Captioned in the host's language
    #   require "kavro_sim"
    #   KavroSim::Host.set_strings("Localizable.strings", "Materials" => "Matériaux")
    #   desktop = KavroSim::Desktop.build(:docking_pane, tool_dialogs: ["Entity Info", "Materials"])
    #   desktop.tool_dialogs.map { |d| KavroSim.text(d) } == ["Entity Info", "Matériaux"] or raise
    # @return [Array<Integer>]
    attr_reader :tool_dialogs

    # The docked trays, in the order of the option +docked_trays:+ (children
    # of the frame over their tray dock pane).
    # @example Two trays docked as tabs of one group, the first shown
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:docking_pane, docked_trays: %i[right right])
    #   desktop.docked_trays.map { |t| KavroSim.visible?(t) } == [true, false] or raise
    # @return [Array<Integer>]
    attr_reader :docked_trays

    # The mini frames of the floating trays (option +floating_trays:+;
    # {tray_of} gives the tray inside).
    # @example
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:docking_pane, floating_trays: 2)
    #   desktop.floating_trays.map { |f| KavroSim.text(f) } == ["Tray 1", "Tray 2"] or raise
    # @return [Array<Integer>]
    attr_reader :floating_trays

    # The floating toolbars (option +toolbars:+): mini frames holding a
    # toolbar, or Qt tool windows on Qt hosts.
    # @example
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:qt, toolbars: 2)
    #   desktop.toolbars.map { |t| KavroSim.owner(t) }.uniq == [desktop.main_window] or raise
    # @return [Array<Integer>]
    attr_reader :toolbars

    # The sliders between the right tray pane and the view (option +sliders:+).
    # @example
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:docking_pane, dock_panes: 8, sliders: 1)
    #   KavroSim.parent(desktop.sliders.first) == desktop.main_window or raise
    # @return [Array<Integer>]
    attr_reader :sliders

    # The windows of another program (option +foreign:+, the substitute
    # only): :dialog, :tray and :toolbar.
    # @example (substitute only)
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:docking_pane, foreign: true)
    #   desktop.foreign_windows.keys == %i[dialog tray toolbar] or raise
    # @return [Hash{Symbol => Integer}] empty without them, and on real Win32
    attr_reader :foreign_windows

    # The tray dock panes, top, bottom, left, right (slots 5 to 8).
    # @example
    #   desktop.tray_panes   # => [] (without docked trays)
    def tray_panes
      @dock_panes[4, 4] || []
    end

    # The control bar of a floating tray (trays float in their mini frames).
    # @example
    #   desktop.floating_trays.map { |frame| desktop.tray_of(frame) }   # => []
    def tray_of(mini_frame)
      KavroSim.children(mini_frame).first
    end

    # Builds the desktop of a generation; see the options above. Sketchup.version
    # answers the version afterwards. Build it before the extension loads.
    # @example
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:qt, version: "24.0.594", dialogs: 2)
    #   Sketchup.version == "24.0.594" or raise
    #   require "kavrolib"
    #   KAVRO::Sketchup.get_main_window == desktop.main_window or raise
    # @param generation [Symbol] :older_frame, :docking_pane or :qt
    # @param options [Hash] the options above
    # @return [Desktop]
    # @raise [ArgumentError] for an unknown generation, a version of another generation, or options
    #   that do not fit it
    def self.build(generation = :docking_pane, **options)
      new(generation, **options).build
    end

    # A desktop not built yet; {build} builds it.
    # @api private
    def initialize(generation = :docking_pane, version: nil, dock_panes: nil, dialogs: 0, tool_dialogs: [],
                   docked_trays: [], floating_trays: 0, toolbars: 0, sliders: 0, foreign: false, decoys: false,
                   active_model: true, qt_viewport_class: QT_WINDOW_CLASS, menu: MENU_TITLES)
      unless GENERATIONS.include?(generation)
        raise ArgumentError, "unknown host generation #{generation.inspect} (expected one of #{GENERATIONS.join(', ')})"
      end
      dock_panes ||= docked_trays.empty? ? 4 : 8
      raise ArgumentError, "dock_panes must be an Integer from 0 to 16" unless (0..16).cover?(dock_panes)
      unless (docked_trays - TRAY_PANE_SIDES).empty?
        raise ArgumentError, "docked_trays are in the panes #{TRAY_PANE_SIDES.join(', ')}"
      end
      if (docked_trays.any? || sliders.positive?) && (generation != :docking_pane || dock_panes < 8)
        raise ArgumentError, "docked trays and sliders need the tray dock panes of a docking pane desktop"
      end

      @generation = generation
      @requested_version = version
      @pane_count = dock_panes
      @dialog_count = dialogs
      @tool_dialog_titles = tool_dialogs
      @docked_tray_sides = docked_trays
      @floating_tray_count = floating_trays
      @toolbar_count = toolbars
      @slider_count = sliders
      @with_foreign = foreign
      @with_decoys = decoys
      @active_model = active_model
      @qt_viewport_class = qt_viewport_class
      @menu_entries = menu
      @dock_panes = []
      @dialogs = []
      @decoys = []
      @tool_dialogs = []
      @docked_trays = []
      @floating_trays = []
      @toolbars = []
      @sliders = []
      @foreign_windows = {}
    end

    # @api private
    def build
      raise "this desktop is already built" if @main_window

      # The host runs GDI+ from its start (the viewport snapshot needs it).
      KavroSim.start_gdiplus
      @version = (@requested_version || Host.version || DEFAULT_VERSIONS[@generation])&.to_s
      check_version
      Host.version = @version
      send(:"build_#{@generation}")
      build_dialogs
      build_tool_dialogs
      build_trays
      build_toolbars
      build_sliders
      build_foreign if @with_foreign
      build_decoys if @with_decoys
      Host.active_model = @active_model
      @replaced_host_windows = [Host.scene_tabs, Host.viewport_window]
      # The host keeps its scene tabs in step with the pages, and its view
      # reports the size of the viewport window's client area.
      Host.scene_tabs = @scene_tabs
      Host.viewport_window = @viewport
      self
    end

    # The host's major version, e.g. 21 for "21.0.391".
    # @example
    #   desktop.major_version   # => 22
    def major_version
      @version.to_i
    end

    # The class of the viewport window in this host version.
    # @example
    #   desktop.viewport_class   # => "AfxFrameOrView140u"
    def viewport_class
      return @qt_viewport_class if @generation == :qt

      major = major_version
      if major == 6 then "AfxFrameOrView70u"
      elsif major <= 8 then "AfxFrameOrView80u"
      elsif major <= 16 then "AfxFrameOrView100u"
      else "AfxFrameOrView140u"
      end
    end

    # The host replaces its view: the old viewport window is destroyed and a
    # new one of the same class takes its place (the frame hears of it
    # through WM_PARENTNOTIFY). Answers the new window.
    # @example
    #   old = viewport
    #   desktop.replace_viewport
    #   KavroSim.window?(old)   # => false
    def replace_viewport
      raise NotImplementedError, "the Qt host does not replace its view window" if @generation == :qt

      left, top, right, bottom = KavroSim.rect(@viewport)
      x, y = KavroSim.screen_to_client(@main_window, left, top)
      KavroSim.destroy_window(@viewport)
      replaced = @viewport
      @viewport = child(viewport_class, x: x, y: y, width: right - left, height: bottom - top, id: VIEW_ID,
                                        ex_style: WS_EX_CLIENTEDGE)
      Host.viewport_window = @viewport if Host.viewport_window == replaced
      @viewport
    end

    # Destroys the frame and with it every window inside; the host goes back
    # to the scene tabs of the desktop built before this one.
    # @example
    #   require "kavro_sim"
    #   desktop = KavroSim::Desktop.build(:docking_pane)
    #   desktop.destroy
    #   KavroSim.window?(desktop.main_window) or puts "gone"
    def destroy
      KavroSim.destroy_window(@main_window) if @main_window && KavroSim.window?(@main_window)
      tabs, view = @replaced_host_windows
      Host.scene_tabs = tabs if Host.scene_tabs == @scene_tabs
      Host.viewport_window = view if Host.viewport_window == @viewport
    end

    private

    # Each generation belongs to its versions: a frame of one with the
    # version of another is no host that ever ran.
    def check_version
      number = @version.to_f
      fits = case @generation
             when :older_frame then major_version <= 12
             when :docking_pane then major_version >= 13 && number < 23.0
             else number >= 23.0
             end
      return if fits

      raise ArgumentError, "version #{@version} is no #{@generation} host (older_frame: 12 and below, " \
                           "docking_pane: 13 to 22, qt: 23 and later)"
    end

    # ------------------------------------------------------------ generations

    def build_docking_pane
      build_frame(FRAME_CLASS)
      cw, ch = client_size(@main_window)
      top = PANE_THICKNESS
      bars_top = top + SCENES_BAR_HEIGHT
      bottom = ch - STATUS_BAR_HEIGHT - PANE_THICKNESS
      side_height = [bottom - bars_top, 0].max

      # Toolbar containers, found in this order: top, bottom, left, right;
      # then the tray panes at the right edge.
      places = [[0, 0, cw, PANE_THICKNESS], [0, bottom, cw, PANE_THICKNESS],
                [0, bars_top, PANE_THICKNESS, side_height], [cw - PANE_THICKNESS, bars_top, PANE_THICKNESS, side_height]]
      # The tray dock panes lie along the edges of the drawing area.
      inner = [cw - 2 * PANE_THICKNESS, 0].max
      tray_places = [[PANE_THICKNESS, bars_top, inner, TRAY_PANE_THICKNESS / 2],
                     [PANE_THICKNESS, bottom - TRAY_PANE_THICKNESS / 2, inner, TRAY_PANE_THICKNESS / 2],
                     [PANE_THICKNESS, bars_top, TRAY_PANE_THICKNESS, side_height],
                     [cw - PANE_THICKNESS - TRAY_PANE_THICKNESS, bars_top, TRAY_PANE_THICKNESS, side_height]]
      @dock_panes = Array.new(@pane_count) do |i|
        if i < 4
          dock_pane(DOCK_PANE_CLASS, *places[i])
        elsif i < 8
          tray_pane(*tray_places[i - 4])
        else
          dock_pane(DOCK_PANE_CLASS, cw - 2 * PANE_THICKNESS, bars_top + (i - 8) * 40, PANE_THICKNESS, 40)
        end
      end
      build_scenes_bar(0, top, cw)
      @viewport = child(viewport_class, x: PANE_THICKNESS, y: bars_top, width: [cw - 2 * PANE_THICKNESS, 0].max,
                                        height: side_height, id: VIEW_ID, ex_style: WS_EX_CLIENTEDGE)
      @status_bar = child(RIBBON_STATUS_BAR_CLASS, x: 0, y: ch - STATUS_BAR_HEIGHT, width: cw,
                                                   height: STATUS_BAR_HEIGHT, id: STATUS_BAR_ID)
    end

    def build_older_frame
      build_frame(FRAME_CLASS)
      cw, ch = client_size(@main_window)
      top = PANE_THICKNESS
      bars_top = top + SCENES_BAR_HEIGHT
      bottom = ch - STATUS_BAR_HEIGHT - PANE_THICKNESS
      side_height = [bottom - bars_top, 0].max
      @dock_panes = [
        dock_pane(CONTROL_BAR_CLASS, 0, 0, cw, PANE_THICKNESS),
        dock_pane(CONTROL_BAR_CLASS, 0, bottom, cw, PANE_THICKNESS),
        dock_pane(CONTROL_BAR_CLASS, 0, bars_top, PANE_THICKNESS, side_height),
        dock_pane(CONTROL_BAR_CLASS, cw - PANE_THICKNESS, bars_top, PANE_THICKNESS, side_height)
      ]
      build_scenes_bar(0, top, cw)
      @viewport = child(viewport_class, x: PANE_THICKNESS, y: bars_top, width: [cw - 2 * PANE_THICKNESS, 0].max,
                                        height: side_height, id: VIEW_ID, ex_style: WS_EX_CLIENTEDGE)
      # Both bars are status bars; the one without tabs is the status bar.
      @status_bar = child(STATUS_BAR_CLASS, x: 0, y: ch - STATUS_BAR_HEIGHT, width: cw,
                                            height: STATUS_BAR_HEIGHT, id: STATUS_BAR_ID)
    end

    # The Qt host: a main window that is its own root owner, found after a
    # Qt tool window that is not (an owned popup of the tool window stands
    # on top), and the viewport nested QT_VIEWPORT_DEPTH levels deep.
    def build_qt
      x, y, w, h = FRAME_RECT
      @main_window = KavroSim.create_window(QT_WINDOW_CLASS, "Untitled - #{product_name}",
                                            style: WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                            x: x, y: y, width: w, height: h)
      cw, ch = client_size(@main_window)
      parent = @main_window
      QT_VIEWPORT_DEPTH.times do |depth|
        # A Qt window on the way down is descended into, not collected.
        parent = child(depth == 4 ? QT_WINDOW_CLASS : "Qt5155QWindow", parent: parent, x: 0, y: 0,
                                                                       width: cw, height: ch)
      end
      # Collected too, but the last window collected is the viewport.
      child(QT_TOOL_CLASS, parent: parent, x: 0, y: 0, width: 10, height: 10)
      @viewport = child(viewport_class, parent: parent, x: 0, y: 0, width: cw, height: ch)
      # Deeper than the viewport: never reached.
      child(QT_WINDOW_CLASS, parent: @viewport, x: 0, y: 0, width: 10, height: 10)

      tool = KavroSim.create_window(QT_WINDOW_CLASS, "Tray", style: WS_POPUP | WS_VISIBLE, owner: @main_window,
                                                             x: x + 40, y: y + 40, width: 200, height: 300)
      KavroSim.create_window(QT_POPUP_CLASS, "", style: WS_POPUP | WS_VISIBLE, owner: tool,
                                                 x: x + 60, y: y + 60, width: 100, height: 20)
    end

    # ------------------------------------------------------------ pieces

    # The main frame, visible, with the host's menu bar.
    def build_frame(class_name)
      x, y, w, h = FRAME_RECT
      @main_window = KavroSim.create_window(class_name, "Untitled - #{product_name}",
                                            style: WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                            x: x, y: y, width: w, height: h)
      @menu_bar = KavroSim.create_menu_bar(@menu_entries)
      KavroSim.set_menu(@main_window, @menu_bar)
    end

    # The scenes bar: a status bar holding the scene tabs.
    def build_scenes_bar(x, y, width)
      @scenes_bar = child(STATUS_BAR_CLASS, x: x, y: y, width: width, height: SCENES_BAR_HEIGHT, id: SCENES_BAR_ID)
      @scene_tabs = child(TAB_CLASS, parent: @scenes_bar, x: 0, y: 0, width: width, height: SCENES_BAR_HEIGHT)
    end

    # A dock pane (or control bar) holding one visible toolbar, which fills it.
    def dock_pane(class_name, x, y, width, height)
      pane = child(class_name, x: x, y: y, width: width, height: height)
      child(TOOLBAR_CLASS, parent: pane, x: 0, y: 0, width: width, height: height)
      pane
    end

    # A tray dock pane: its divider is its child; the trays docked in it are
    # children of the frame placed over it.
    def tray_pane(x, y, width, height)
      pane = child(DOCK_PANE_CLASS, x: x, y: y, width: width, height: height)
      child(PANE_DIVIDER_CLASS, parent: pane, x: 0, y: 0, width: width, height: [height, 4].min)
      pane
    end

    # Owned dialogs stand above their owner in the Z order, so a search of
    # the top-level windows meets them before the frame.
    def build_dialogs
      @dialogs = Array.new(@dialog_count) do |i|
        dialog_class = @generation == :qt ? QT_DIALOG_CLASSES[i % 2] : DIALOG_CLASS
        host_dialog(owned_popup(dialog_class, "Dialog #{i + 1}", 50 + 20 * i, 50, 300, 200))
      end
    end

    # The host's code destroys its modeless dialogs when they are cancelled
    # (closing a dialog cancels it).
    def host_dialog(dialog)
      KavroSim.host_dialog(dialog)
      dialog
    end

    # The host's own tool dialogs, captioned in the host's language. Hosts
    # before 16 toggle them with a command of their frame.
    def build_tool_dialogs
      translations = Host.strings_for("Localizable.strings")
      @tool_dialogs = @tool_dialog_titles.each_with_index.map do |title, i|
        host_dialog(owned_popup(DIALOG_CLASS, translations.fetch(title, title), 400 + 20 * i, 80, 260, 320))
      end
      return if @generation == :qt || major_version >= 16

      KavroSim.host_dialogs_toggle(@main_window, TOGGLE_DIALOGS_COMMAND, @tool_dialogs)
    end

    def build_trays
      panes = tray_panes
      shown_in = {}
      @docked_trays = @docked_tray_sides.map do |side|
        pane = panes[TRAY_PANE_SIDES.index(side)]
        left, top, right, bottom = KavroSim.rect(pane)
        x, y = KavroSim.screen_to_client(@main_window, left, top)
        first = !shown_in.key?(side)
        shown_in[side] = true
        tray = KavroSim.create_window(TRAY_CLASS, "Tray", style: WS_CHILD | WS_CLIPSIBLINGS | (first ? WS_VISIBLE : 0),
                                                          parent: @main_window, x: x, y: y, width: right - left,
                                                          height: bottom - top)
        tray_page(tray, right - left, bottom - top, TRAY_TABS_CLASS)
        tray
      end
      @floating_trays = Array.new(@floating_tray_count) do |i|
        frame = owned_popup(MINI_FRAME_CLASS, "Tray #{i + 1}", 900 + 30 * i, 120, 250, 400)
        tray = child(TRAY_CLASS, parent: frame, x: 0, y: 0, width: 240, height: 380)
        tray_page(tray, 240, 380, i.odd? ? DIALOG_CLASS : TRAY_TABS_CLASS)
        frame
      end
    end

    # What a tray shows: a tab window, or a dialog page.
    def tray_page(tray, width, height, class_name, process: nil)
      child(class_name, parent: tray, x: 0, y: 0, width: width, height: height, process: process)
    end

    def build_toolbars
      @toolbars = Array.new(@toolbar_count) { |i| floating_toolbar(i) }
    end

    # A floating toolbar as the generation builds it: an "Afx:" frame of
    # style 8 on the older frame, a mini frame holding the toolbar on the
    # docking-pane generation, a Qt tool window on Qt hosts.
    def floating_toolbar(i, process: nil)
      x = 200 + 40 * i
      if @generation == :qt
        return KavroSim.create_window(QT_TOOL_CLASS, "Toolbar #{i + 1}", style: QT_TOOLBAR_STYLES[i % 2],
                                                                          ex_style: WS_EX_TOOLWINDOW,
                                                                          owner: @main_window, x: x, y: 40,
                                                                          width: 180, height: 40)
      end

      frame_class = @generation == :older_frame ? OLD_FLOATING_TOOLBAR_CLASS : MINI_FRAME_CLASS
      frame = owned_popup(frame_class, "Toolbar #{i + 1}", x, 40, 180, 40, process: process)
      child(TOOLBAR_CLASS, parent: frame, x: 0, y: 0, width: 176, height: 20, process: process)
      frame
    end

    # Between the right tray pane and the viewport.
    def build_sliders
      return if @slider_count.zero?

      left, top, _, bottom = KavroSim.rect(tray_panes[3])
      x, y = KavroSim.screen_to_client(@main_window, left, top)
      @sliders = Array.new(@slider_count) do |i|
        child(SLIDER_CLASS, x: x - SLIDER_THICKNESS * (i + 1), y: y, width: SLIDER_THICKNESS, height: bottom - top)
      end
    end

    # The same kinds of windows in another program: never the host's.
    def build_foreign
      return unless KavroSim.capability?(:simulated_processes)

      other = KavroSim.create_process("C:/Program Files/Other/Other.exe")
      dialog_class = @generation == :qt ? QT_DIALOG_CLASSES.first : DIALOG_CLASS
      @foreign_windows[:dialog] = KavroSim.create_window(dialog_class, "Entity Info",
                                                         style: WS_POPUP | WS_CAPTION | WS_VISIBLE, process: other,
                                                         x: 300, y: 300, width: 200, height: 200)
      tray_frame = KavroSim.create_window(MINI_FRAME_CLASS, "Tray", style: WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                                                   process: other, x: 320, y: 320, width: 200,
                                                                   height: 300)
      tray = child(TRAY_CLASS, parent: tray_frame, x: 0, y: 0, width: 190, height: 280, process: other)
      tray_page(tray, 190, 280, TRAY_TABS_CLASS, process: other)
      @foreign_windows[:tray] = tray_frame
      toolbar = KavroSim.create_window(MINI_FRAME_CLASS, "Toolbar", style: WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                                                   process: other, x: 340, y: 340, width: 180,
                                                                   height: 40)
      child(TOOLBAR_CLASS, parent: toolbar, x: 0, y: 0, width: 176, height: 20, process: other)
      @foreign_windows[:toolbar] = toolbar
    end

    # A visible popup with a caption, owned by the frame (in this process),
    # at a place relative to the frame.
    def owned_popup(class_name, text, dx, dy, width, height, process: nil)
      x, y, = FRAME_RECT
      KavroSim.create_window(class_name, text, style: WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                               owner: process ? nil : @main_window, process: process,
                                               x: x + dx, y: y + dy, width: width, height: height)
    end

    def build_decoys
      x, y, = FRAME_RECT
      @decoys << KavroSim.create_window(DECOY_FRAME_CLASS, "Not the host", style: WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                                           x: x, y: y, width: 300, height: 200)
      return unless KavroSim.capability?(:simulated_processes)

      other = KavroSim.create_process("C:/Program Files/SketchUp/SketchUp #{2000 + major_version}/SketchUp.exe")
      @decoys << KavroSim.create_window(FRAME_CLASS, "Another host", style: WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                                     x: x, y: y, width: 300, height: 200,
                                                                     process: other)
    end

    # A visible child window, of the main frame unless another parent is given.
    def child(class_name, parent: @main_window, x:, y:, width:, height:, id: 0, ex_style: 0, text: "", process: nil)
      KavroSim.create_window(class_name, text, style: WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, ex_style: ex_style,
                                               parent: parent, x: x, y: y, width: width, height: height, id: id,
                                               process: process)
    end

    def client_size(window)
      _, _, right, bottom = KavroSim.client_rect(window)
      [right, bottom]
    end

    def product_name
      major = major_version
      major >= 13 ? "SketchUp Pro #{2000 + major}" : "SketchUp Pro #{major}"
    end
  end
end
