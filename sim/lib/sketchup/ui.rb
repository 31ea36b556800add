# frozen_string_literal: true

# Message box types and answers, menu item states and status bar panes, as
# the host defines them at top level (their Win32 values).
MB_OK = 0
MB_OKCANCEL = 1
MB_ABORTRETRYIGNORE = 2
MB_YESNOCANCEL = 3
MB_YESNO = 4
MB_RETRYCANCEL = 5
MB_MULTILINE = 16
IDOK = 1
IDCANCEL = 2
IDABORT = 3
IDRETRY = 4
IDIGNORE = 5
IDYES = 6
IDNO = 7
MF_ENABLED = 0
MF_UNCHECKED = 0
MF_GRAYED = 1
MF_DISABLED = 2
MF_CHECKED = 8
SB_PROMPT = 0
SB_VCB_LABEL = 1
SB_VCB_VALUE = 2

module Sketchup
  # A menu of the host or a submenu of one; what is added to it is what
  # KavroSim::HostUI reads back.
  class Menu
    private_class_method :new

    # One entry: an item (a block, or a command), a separator or a submenu.
    Entry = Struct.new(:label, :id, :block, :validation, :submenu) do
      def state
        validation ? Integer(validation.call) : MF_ENABLED
      end
    end
    private_constant :Entry

    def initialize(title)
      @title = title
      @entries = []
    end

    # add_item(title) { ... }: answers the item's id.
    def add_item(title, &block)
      raise TypeError, "wrong argument type (expected String)" unless title.is_a?(String)
      raise ArgumentError, "A menu item needs a block" unless block

      id = KavroSim::HostUI.next_item_id
      @entries << Entry.new(title.dup, id, block, nil, nil)
      id
    end

    def add_separator
      @entries << Entry.new("-", nil, nil, nil, nil)
      nil
    end

    # The submenu of that title (a new one when there is none).
    def add_submenu(title)
      raise TypeError, "wrong argument type (expected String)" unless title.is_a?(String)

      found = @entries.find { |e| e.submenu && e.label == title }
      return found.submenu if found

      menu = Menu.send(:new, title)
      @entries << Entry.new(title.dup, KavroSim::HostUI.next_item_id, nil, nil, menu)
      menu
    end

    # The block answers the item's state (MF_ENABLED, MF_GRAYED, ...) each
    # time the menu opens. Answers the item's id.
    def set_validation_proc(item, &block)
      raise ArgumentError, "A validation procedure needs a block" unless block

      entry = @entries.find { |e| e.id == item }
      raise ArgumentError, "No item #{item.inspect} in this menu" unless entry

      entry.validation = block
      item
    end

    private

    attr_reader :title, :entries
  end
end

# The host's user interface as plug-ins reach it.
module UI
  class << self
    # A menu of the host's menu bar: "File", "Edit", "View", "Camera",
    # "Draw", "Tools", "Window", "Extensions" ("Plugins" before 2015) or
    # "Help".
    def menu(menu_name = "Extensions")
      KavroSim::HostUI.host_menu(menu_name)
    end

    # A block that adds items to the context menu each time it opens;
    # answers how many handlers there are.
    def add_context_menu_handler(&block)
      raise ArgumentError, "A context menu handler needs a block" unless block

      KavroSim::HostUI.add_context_handler(block)
    end

    # A modal box; answers what the user chose (the test's answer, see
    # KavroSim::HostUI.answer_messagebox). MB_MULTILINE takes a title too.
    def messagebox(message, type = MB_OK, title = nil)
      raise ArgumentError, "Only an MB_MULTILINE box takes a title" if title && type != MB_MULTILINE

      KavroSim::HostUI.show_messagebox(message.to_s, Integer(type))
    end

    # Runs the block after seconds (repeatedly with repeat) while the host
    # runs its message loop; answers the timer's id.
    def start_timer(seconds, repeat = false, &block)
      raise ArgumentError, "A timer needs a block" unless block

      s = KavroSim::Host::Coord.num(seconds)
      raise ArgumentError, "The time must not be negative" if s.negative?

      KavroSim::HostUI.start_timer(s, repeat ? true : false, block)
    end

    def stop_timer(id)
      KavroSim::HostUI.stop_timer(id)
      nil
    end
  end
end

module Sketchup
  class << self
    # The status bar's prompt.
    def status_text=(text)
      KavroSim::HostUI.set_status(:prompt, text.to_s)
    end

    # set_status_text(text = "", position = SB_PROMPT): a text in the
    # status bar's prompt, or the value box's label or value.
    def set_status_text(text = "", position = SB_PROMPT)
      pane = KavroSim::HostUI::PANES[Integer(position)]
      raise ArgumentError, "No status bar position #{position.inspect}" unless pane

      KavroSim::HostUI.set_status(pane, text.to_s)
      nil
    end
  end
end
