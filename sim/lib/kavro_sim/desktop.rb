# frozen_string_literal: true

require "kavro_sim/host"

module KavroSim
  # Builds the windows of a running host in this process and thread: the main
  # frame with its menu bar and the bars, panes and view inside it, with the
  # window classes the host uses in that generation. Build the desktop before
  # the extension loads: the extension looks for these windows once, at load.
  #
  #   desktop = KavroSim::Desktop.build(:docking_pane)
  #   desktop.main_window  # => the frame's handle
  #
  # Each generation is one private build_<generation> method made of the
  # shared pieces below (frame, menu bar, bars, panes); dialogs, trays,
  # toolbars and sliders are further pieces of the same kind.
  class Desktop
    GENERATIONS = %i[older_frame docking_pane qt].freeze

    # The host version each generation reports unless told otherwise.
    DEFAULT_VERSIONS = { docking_pane: "21.0.391" }.freeze

    MENU_TITLES = %w[File Edit View Camera Draw Tools Window Extensions Help].freeze

    # Window classes of the docking-pane generation (MFC names carry the
    # instance handle and the class style).
    FRAME_CLASS = "Afx:0000000140000000:b:0000000000010003:0000000000000006:0000000000C20551"
    VIEW_CLASS = "AfxFrameOrView140u"
    RIBBON_STATUS_BAR_CLASS = "Afx:RibbonStatusBar:0000000140000000:8:0000000000010003:0000000000000000"
    DOCK_PANE_CLASS = "Afx:DockPane:0000000140000000:8:0000000000010003:0000000000000000"
    STATUS_BAR_CLASS = "msctls_statusbar32"
    TAB_CLASS = "SysTabControl32"
    TOOLBAR_CLASS = "ToolbarWindow32"

    # Control ids MFC gives the frame's parts.
    VIEW_ID = 0xE900
    STATUS_BAR_ID = 0xE801
    SCENES_BAR_ID = 0xE802

    FRAME_RECT = [100, 60, 1600, 900].freeze # x, y, width, height
    PANE_THICKNESS = 34
    SCENES_BAR_HEIGHT = 26
    STATUS_BAR_HEIGHT = 24

    attr_reader :generation, :version, :main_window, :viewport, :status_bar, :scenes_bar, :scene_tabs,
                :dock_panes, :menu_bar

    # Builds the desktop of a generation. The host version is `version:`
    # when given, else one a test set before (KavroSim::Host.version), else
    # the generation's default; Sketchup.version answers it afterwards.
    def self.build(generation = :docking_pane, version: nil)
      new(generation, version: version).build
    end

    def initialize(generation = :docking_pane, version: nil)
      unless GENERATIONS.include?(generation)
        raise ArgumentError, "unknown host generation #{generation.inspect} (expected one of #{GENERATIONS.join(', ')})"
      end

      @generation = generation
      @requested_version = version
      @dock_panes = []
    end

    def build
      raise "this desktop is already built" if @main_window

      @version = (@requested_version || Host.version || DEFAULT_VERSIONS[@generation])&.to_s
      send(:"build_#{@generation}")
      Host.version = @version
      self
    end

    # The host's major version, e.g. 21 for "21.0.391".
    def major_version
      @version.to_i
    end

    # Destroys the frame and with it every window inside.
    def destroy
      KavroSim.destroy_window(@main_window) if @main_window && KavroSim.window?(@main_window)
    end

    private

    def build_docking_pane
      build_frame(FRAME_CLASS)
      cw, ch = client_size(@main_window)
      top = PANE_THICKNESS
      bars_top = top + SCENES_BAR_HEIGHT
      bottom = ch - STATUS_BAR_HEIGHT - PANE_THICKNESS
      side_height = [bottom - bars_top, 0].max

      # Toolbar containers, found in this order: top, bottom, left, right.
      @dock_panes = [
        dock_pane(0, 0, cw, PANE_THICKNESS),
        dock_pane(0, bottom, cw, PANE_THICKNESS),
        dock_pane(0, bars_top, PANE_THICKNESS, side_height),
        dock_pane(cw - PANE_THICKNESS, bars_top, PANE_THICKNESS, side_height)
      ]
      @scenes_bar = child(STATUS_BAR_CLASS, x: 0, y: top, width: cw, height: SCENES_BAR_HEIGHT, id: SCENES_BAR_ID)
      @scene_tabs = child(TAB_CLASS, parent: @scenes_bar, x: 0, y: 0, width: cw, height: SCENES_BAR_HEIGHT)
      @viewport = child(VIEW_CLASS, x: PANE_THICKNESS, y: bars_top, width: [cw - 2 * PANE_THICKNESS, 0].max,
                                    height: side_height, id: VIEW_ID, ex_style: WS_EX_CLIENTEDGE)
      @status_bar = child(RIBBON_STATUS_BAR_CLASS, x: 0, y: ch - STATUS_BAR_HEIGHT, width: cw,
                                                   height: STATUS_BAR_HEIGHT, id: STATUS_BAR_ID)
         # The host's view reports the size of this window's client area.
      Host.viewport_window = @viewport
    end

    def build_older_frame
      raise NotImplementedError, "the older frame desktop is not available yet"
    end

    def build_qt
      raise NotImplementedError, "the Qt desktop is not available yet"
    end

    # ------------------------------------------------------------ pieces

    # The main frame, visible, with the host's menu bar.
    def build_frame(class_name)
      x, y, w, h = FRAME_RECT
      @main_window = KavroSim.create_window(class_name, "Untitled - #{product_name}",
                                            style: WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                            x: x, y: y, width: w, height: h)
      @menu_bar = KavroSim.create_menu_bar(MENU_TITLES)
      KavroSim.set_menu(@main_window, @menu_bar)
    end

    # A dock pane holding one visible toolbar.
    def dock_pane(x, y, width, height)
      pane = child(DOCK_PANE_CLASS, x: x, y: y, width: width, height: height)
      child(TOOLBAR_CLASS, parent: pane, x: 2, y: 2, width: [width - 4, 0].max, height: [height - 4, 0].max)
      pane
    end

    # A visible child window, of the main frame unless another parent is given.
    def child(class_name, parent: @main_window, x:, y:, width:, height:, id: 0, ex_style: 0, text: "")
      KavroSim.create_window(class_name, text, style: WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, ex_style: ex_style,
                                               parent: parent, x: x, y: y, width: width, height: height, id: id)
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
