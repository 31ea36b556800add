# frozen_string_literal: true

module KavroSim
  # This file reopens KavroSim, so it works with or without the native driver.

  # Settings of the simulated host that tests and the desktop builders change
  # before the extension loads: the version the host reports, the strings its
  # LanguageHandler files hold, the keyboard shortcuts it lists, and the one
  # model of the process. The test kit's reset between tests leaves them as
  # they are: a test that changes one mid-way sets it back.
  #
  # @example A host set up before the extension loads
  #   require "kavro_sim"
  #   KavroSim::Host.shortcuts = ["Ctrl+Shift+S\tFile/Save As..."]
  #   KavroSim::Desktop.build(:docking_pane, version: "21.1.299")
  #   require "kavrolib"
  #   Sketchup.get_shortcuts == ["Ctrl+Shift+S\tFile/Save As..."] or raise
  module Host
    # The version a current host reports when nobody chose another one.
    DEFAULT_VERSION = "24.0.594"

    @version = nil
    @strings = {}
    @shortcuts = []
    @model = nil
    @active_model = true
    @next_entity_id = 0
    @viewport_size = nil
    @viewport_window = nil
    @preferences = {}
    # The size the view reports with no viewport window and no size set.
    DEFAULT_VIEWPORT_SIZE = [1280, 720].freeze

    class << self
      # The version String that Sketchup.version answers; nil until set
      # (Desktop.build sets it).
      # @example
      #   KavroSim::Host.version   # => "22.0.354"
      # @return [String, nil]
      attr_reader :version

      # Sets the version String (nil goes back to DEFAULT_VERSION). Set it
      # before the desktop is built (Desktop.build takes it when given no
      # version), as the extension and the loader read it when they load;
      # the host's API offers the methods of that version only.
      # @example
      #   require "kavro_sim"
      #   KavroSim::Host.version = "23.1.340"
      #   KavroSim::Desktop.build(:qt)
      #   require "kavrolib"
      #   Sketchup.version == "23.1.340" or raise
      #   KavroSim::Variants.loaded.first == "kavrolib27_win64" or raise "a 2023 host gets the reduced build"
      # @param value [String, nil]
      def version=(value)
        @version = value.nil? ? nil : String(value).dup.freeze
      end

      # The version in effect: the one set, or DEFAULT_VERSION.
      # @example
      #   KavroSim::Host.effective_version   # => "22.0.354"
      # @return [String]
      def effective_version
        @version || DEFAULT_VERSION
      end

      # Translations per strings file name: "Localizable.strings" => a Hash of English text to translation.
      # A LanguageHandler copies the table of its file when it is created.
      # @example
      #   KavroSim::Host.set_strings("acme_greeter.strings", "Hello" => "Hallo")
      #   KavroSim::Host.strings["acme_greeter.strings"]   # => { "Hello" => "Hallo" }
      # @return [Hash{String => Hash}]
      def strings
        @strings
      end

      # Replaces the translations of one strings file. Strings are copied;
      # an entry that is not a String (nil, a Symbol) is kept as it is, as a
      # damaged strings file can give them. Set them before the plug-in
      # makes its LanguageHandler (usually when it loads).
      # @example
      #   KavroSim::Host.set_strings("acme_shelf.strings", "Shelf" => "Regal")
      #   LanguageHandler.new("acme_shelf.strings")["Shelf"]   # => "Regal"
      # @param file_name [String] the strings file's name, as the plug-in gives it to LanguageHandler.new
      # @param table [Hash{String => String}] English text to translation
      # @raise [TypeError] for a table that is no Hash
      def set_strings(file_name, table)
        raise TypeError, "Expected a Hash of translations" unless table.is_a?(Hash)

        @strings[String(file_name)] = table.each_with_object({}) do |(k, v), h|
          h[k.is_a?(String) ? k.dup.freeze : k] = v.is_a?(String) ? v.dup : v
        end
      end

      # Translations for a file name: an exact match first, then its base
      # name (a plug-in may pass a path).
      # @api private
      def strings_for(file_name)
        name = file_name.to_s
        @strings[name] || @strings[File.basename(name)] || {}
      end

      # The lines that Sketchup.get_shortcuts answers ("Ctrl+C\tEdit/Copy").
      # Strings are copied; anything else in the list is kept as it is, for
      # tests of what a broken host could answer.
      # @example
      #   KavroSim::Host.shortcuts   # => []
      # @return [Array<String>]
      attr_reader :shortcuts

      # Sets the lines that Sketchup.get_shortcuts answers.
      # @example
      #   saved = KavroSim::Host.shortcuts
      #   KavroSim::Host.shortcuts = ["F5\tExtensions/Acme/Refresh"]
      #   Sketchup.get_shortcuts   # => ["F5\tExtensions/Acme/Refresh"]
      #   KavroSim::Host.shortcuts = saved
      # @param list [Array<String>]
      def shortcuts=(list)
        @shortcuts = Array(list).map { |s| s.is_a?(String) ? s.dup.freeze : s }
      end

      # Width and height in pixels of the model view's drawing area: the size
      # a test set, else the client area of the desktop's viewport window
      # while there is one, else 1280 by 720.
      # @example
      #   KavroSim::Host.viewport_size == KavroSim.client_rect(viewport)[2, 2]   # => true
      # @return [Array(Integer, Integer)]
      def viewport_size
        return @viewport_size if @viewport_size

        window = @viewport_window
        if window && KavroSim.respond_to?(:client_rect) && KavroSim.window?(window)
          _, _, right, bottom = KavroSim.client_rect(window)
          return [right, bottom].freeze
        end
        DEFAULT_VIEWPORT_SIZE
      end

      # Sets the size the view reports, whatever the viewport window's size;
      # nil goes back to following the window.
      # @example
      #   KavroSim::Host.viewport_size = [800, 600]
      #   Sketchup.active_model.active_view.vpwidth   # => 800
      #   KavroSim::Host.viewport_size = nil
      # @param size [Array(Integer, Integer), nil] width and height
      # @raise [ArgumentError] for anything but two Integers of 0 or more
      def viewport_size=(size)
        if size.nil?
          @viewport_size = nil
          return
        end
        w, h = size
        unless size.is_a?(Array) && size.size == 2 && w.is_a?(Integer) && h.is_a?(Integer) && w >= 0 && h >= 0
          raise ArgumentError, "Expected [width, height] as two Integers of 0 or more"
        end

        @viewport_size = [w, h].freeze
      end

      # The window the model view draws in (the desktop builder sets it).
      # What reaches its own procedure goes to the active tool.
      # @api private
      attr_reader :viewport_window

      # @api private
      def viewport_window=(window)
        @viewport_window = window
        KavroSim::HostUI.watch_viewport(window) if defined?(KavroSim::HostUI)
      end

      # What plug-ins kept with Sketchup.write_default: section => key =>
      # [key as written, value], sections and keys in lower case. The test
      # kit brings them back between tests, as they were when the first test
      # started.
      # @example
      #   Sketchup.write_default("Acme Shelf", "Depth", 30)
      #   KavroSim::Host.preferences["acme shelf"]["depth"]   # => ["Depth", 30]
      # @return [Hash{String => Hash{String => Array}}]
      attr_reader :preferences

      # The process's model, created on first use (Sketchup.active_model
      # answers it while the host has an active model).
      # @example
      #   KavroSim::Host.model.equal?(Sketchup.active_model)   # => true
      # @return [Sketchup::Model]
      def model
        @model ||= Sketchup::Model.send(:new)
      end

      # Whether the host has an active model (a test can run it with none:
      # Sketchup.active_model then answers nil).
      # @example
      #   KavroSim::Host.active_model?   # => true
      # @return [Boolean]
      def active_model?
        @active_model != false
      end

      # Runs the host with an active model or with none (Desktop.build
      # sets it from its option +active_model:+).
      # @example
      #   KavroSim::Host.active_model = false
      #   Sketchup.active_model   # => nil
      #   KavroSim::Host.active_model = true
      # @param flag [Boolean]
      def active_model=(flag)
        @active_model = flag ? true : false
      end

      # Drops the model; the next Sketchup.active_model builds a fresh one.
      # @example
      #   require "kavro_sim"
      #   Sketchup.active_model.entities.add_line([0, 0, 0], [10, 0, 0])
      #   KavroSim::Host.reset_model!
      #   Sketchup.active_model.entities.length.zero? or raise "a fresh model"
      # @return [void]
      def reset_model!
        @model = nil
      end

      # Back to a freshly started host: default version, no translations,
      # no shortcuts, no viewport size set (the view follows the desktop's
      # viewport window, if one was built), no model, no preferences kept. Entity ids keep
      # counting up, as they do in a running host. For tests of the host
      # substitute alone; under the test kit the extension has read the
      # settings already.
      # @example
      #   require "kavro_sim"
      #   KavroSim::Host.version = "19.0.685"
      #   KavroSim::Host.reset!
      #   Sketchup.version == KavroSim::Host::DEFAULT_VERSION or raise
      # @return [nil]
      def reset!
        @version = nil
        @strings = {}
        @shortcuts = []
        @model = nil
        @active_model = true
        @viewport_size = nil
        @preferences = {}
        nil
      end

      # Where a screen note stands: [x, y] as fractions of the view's width
      # and height from its top left corner; nil for a text attached to the
      # model. (Plug-ins cannot ask the host this; tests can.)
      # @example
      #   note = Sketchup.active_model.add_note("Acme Shelf 1.0", 0.1, 0.05)
      #   KavroSim::Host.note_position(note)   # => [0.1, 0.05]
      #   note.erase!
      # @param text [Sketchup::Text]
      # @return [Array(Float, Float), nil]
      # @raise [TypeError] for anything but a Sketchup::Text
      def note_position(text)
        raise TypeError, "Expected a Sketchup::Text" unless text.is_a?(Sketchup::Text)

        text.send(:screen_fractions)
      end

      # The scene tab control of the desktop, which the host keeps in step
      # with the model's pages (nil: none).
      # @api private
      attr_accessor :scene_tabs

      # The host's side of the scene tabs: a page added, erased or selected
      # changes the tabs, and a tab the user clicked selects its page.
      # @api private
      def scene_tab_inserted(index, name)
        KavroSim.insert_tab(@scene_tabs, index, name) if scene_tabs?
      end

      # @api private
      def scene_tab_deleted(index)
        KavroSim.delete_tab(@scene_tabs, index) if scene_tabs?
      end

      # @api private
      def scene_tab_selected(index)
        KavroSim.select_tab(@scene_tabs, index) if scene_tabs?
      end

      # After a click on the tabs: the page of the selected tab becomes the
      # selected page.
      # @api private
      def scene_tab_clicked
        return unless scene_tabs? && active_model?

        index = KavroSim.selected_tab(@scene_tabs)
        pages = model.pages
        pages.send(:select_from_tab, pages[index]) if index >= 0 && pages[index]
      end

      # @api private
      def scene_tabs?
        !@scene_tabs.nil? && KavroSim.respond_to?(:window?) && KavroSim.window?(@scene_tabs)
      end

      # A copy of a value the preferences can hold.
      # @!visibility private
      def preference_value(value)
        case value
        when Array then value.map { |v| preference_value(v) }
        when String then value.dup
        when Integer, Float, true, false, nil then value
        when Length then value.to_f
        else raise ArgumentError, "Cannot keep a #{value.class} in the host's preferences"
        end
      end
      private :preference_value

      # A new entity id, unique in the process.
      # @api private
      def next_entity_id
        @next_entity_id += 1
      end
    end
  end
end
