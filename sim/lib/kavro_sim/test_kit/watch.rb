# frozen_string_literal: true

module KavroSim
  module TestKit
    # What the test kit sees of the code under test's callbacks: the
    # observers registered, the timers and message boxes started, and every
    # exception one of their blocks or event methods raised, or that
    # KavroSim::HostUI caught in what the simulated host ran of the plug-in.
    # The extension and the host only write such an exception to $stdout and
    # go on, so without this a test whose observer raised on every event
    # would pass.
    #
    # Installed once, right after the extension has loaded, by prepending to
    # KAVRO::Sketchup.add_observer / remove_observer / threaded_messagebox and
    # KAVRO::Timer.start: the extension's own functions still do the work.
    # An observer's event methods are watched by a module prepended to its
    # singleton class, which records what they raise and raises it on, so
    # the extension reports it (and calls swo_error) as it always does.
    #
    # The kit's own machinery: a test meets only the {CallbackError}s that
    # {TestKit#expect_callback_error} answers.
    # @api private
    module Watch
      # The observer events and the number of arguments each gets.
      EVENTS = {
        0 => %w[swo_activate swo_deactivate swo_on_quit swo_on_restore swo_on_post_restore swo_on_minimize
                swo_on_post_minimize swo_on_maximize swo_on_post_maximize swo_on_enter_menu swo_on_post_enter_menu
                swo_on_exit_menu swo_on_post_exit_menu swo_on_focus swo_on_post_focus swo_on_blur swo_on_post_blur
                swo_on_scenes_bar_filled swo_on_post_scenes_bar_filled swo_on_scenes_bar_emptied
                swo_on_post_scenes_bar_emptied],
        1 => %w[swo_error swo_on_switch_full_screen swo_on_post_switch_full_screen swo_on_menu_bar_changed
                swo_on_post_menu_bar_changed swo_on_caption_changed swo_on_post_caption_changed swp_on_command
                swo_on_viewport_border_changed swo_on_post_viewport_border_changed
                swo_on_status_bar_visibility_changed swo_on_post_status_bar_visibility_changed
                swo_on_scenes_bar_visibility_changed swo_on_post_scenes_bar_visibility_changed
                swo_on_toolbar_container_filled swo_on_post_toolbar_container_filled
                swo_on_toolbar_container_emptied swo_on_post_toolbar_container_emptied],
        2 => %w[swo_on_viewport_size swo_on_post_viewport_size swp_on_lbutton_down swp_on_lbutton_up
                swp_on_lbutton_double_click swp_on_rbutton_down swp_on_rbutton_up swp_on_rbutton_double_click
                swp_on_mbutton_down swp_on_mbutton_up swp_on_mbutton_double_click swp_on_xbutton1_down
                swp_on_xbutton1_up swp_on_xbutton1_double_click swp_on_xbutton2_down swp_on_xbutton2_up
                swp_on_xbutton2_double_click swp_on_mouse_enter swp_on_mouse_leave swp_on_mouse_move
                swo_on_toolbar_container_visibility_changed swo_on_post_toolbar_container_visibility_changed],
        3 => %w[swo_on_user_message swp_on_mouse_wheel_rotate swp_on_mouse_wheel_tilt swp_on_key_down
                swp_on_key_up swp_on_key_extended],
        4 => %w[swo_on_enter_size_move swo_on_post_enter_size_move swo_on_exit_size_move
                swo_on_post_exit_size_move swo_on_size_move swo_on_post_size_move swo_on_page_selected
                swp_on_page_selected],
      }.flat_map { |count, names| names.map { |name| [name, count] } }.to_h.freeze

      # An exception raised in a callback: where, and what. A test gets one
      # from {TestKit#expect_callback_error}; the kit's failure message shows
      # the others.
      #
      # @example
      #   counter = Object.new
      #   def counter.swp_on_rbutton_down(_x, _y)
      #     raise KeyError, "no count yet"
      #   end
      #   error = expect_callback_error(KeyError) { observing(counter) { click(viewport, 5, 6, button: :right) } }
      #   error.error.message   # => "no count yet"
      #   error.source          # => "swp_on_rbutton_down(5, 6) of #<Object>"
      #   error.to_s.lines.first   # => "KeyError: no count yet\n"
      # @attr [Exception] error the exception the callback raised
      # @attr [String] source the callback: the observer event with its arguments and the observer,
      #   the block of KAVRO::Timer.start or KAVRO::Sketchup.threaded_messagebox, or what the host
      #   ran ("the menu item Extensions > Acme > Count", "the block of UI.start_timer(1, true)",
      #   "onLButtonDown(1, 7, 8, view) of the tool #<Acme::Tool>", ...)
      # @api public
      CallbackError = Struct.new(:error, :source) do
        # The class, message and callback, then the backtrace without the
        # kit's and minitest's own lines (at most eight).
        # @example
        #   error = KavroSim::TestKit::Watch::CallbackError.new(RuntimeError.new("boom"), "the block of a timer")
        #   error.to_s   # => "RuntimeError: boom\n  in the block of a timer"
        # @return [String]
        def to_s
          lines = error.backtrace || []
          own = File.expand_path("..", __dir__)
          shown = lines.reject { |line| line.start_with?(own) || line.match?(%r{/minitest[-/]}) }.first(8)
          ["#{error.class}: #{error.message}", "  in #{source}", *shown.map { |line| "    #{line}" }].join("\n")
        end
      end

      @errors = []
      @problems = []
      @registered = []
      @timers = []
      @pending_boxes = 0
      @quiet = false

      class << self
        # Callback exceptions and observer problems not yet reported.
        attr_reader :errors, :problems
        # The observers registered now, in their order; the timers started.
        attr_reader :registered, :timers
        # Message boxes whose block has not run yet.
        attr_reader :pending_boxes

        def install
          ::KAVRO::Sketchup.singleton_class.prepend(SketchupFunctions)
          ::KAVRO::Timer.singleton_class.prepend(TimerFunctions)
          KavroSim::HostUI.error_listener = ->(error, source) { record(error, source) }
        end

        # Takes the errors and problems recorded so far.
        def take
          taken = [@errors, @problems]
          @errors = []
          @problems = []
          taken
        end

        def record(error, source)
          @errors << CallbackError.new(error, source)
        end

        def problem(text)
          @problems << text unless @problems.include?(text)
        end

        # While quiet, observers added are not checked again (the reset puts
        # back the ones it took away).
        def quietly
          was = @quiet
          @quiet = true
          yield
        ensure
          @quiet = was
        end

        def quiet?
          @quiet
        end

        # ---- Observers

        def describe(observer)
          KavroSim::HostUI.describe(observer)
        end

        # Methods named like events that are none, and event methods that
        # cannot take the event's arguments.
        def check(observer)
          observer.public_methods.map(&:to_s).grep(/\Asw[op]_/).sort.each do |name|
            count = EVENTS[name]
            if count.nil?
              problem("#{describe(observer)}.#{name} is no observer event, so the extension never calls it" \
                      "#{suggestion(name)}")
            elsif !takes?(observer.method(name), count)
              problem("#{describe(observer)}.#{name} cannot take the event's #{count} argument#{count == 1 ? '' : 's'} " \
                      "(it is defined as #{name}(#{signature(observer.method(name))}))")
            end
          end
        end

        def suggestion(name)
          return "" unless defined?(::DidYouMean::SpellChecker)

          near = ::DidYouMean::SpellChecker.new(dictionary: EVENTS.keys).correct(name).first
          near ? " (did you mean #{near}?)" : ""
        end

        def takes?(method, count)
          kinds = method.parameters.map(&:first)
          return false if kinds.include?(:keyreq)

          required = kinds.count(:req)
          required <= count && (kinds.include?(:rest) || required + kinds.count(:opt) >= count)
        end

        def signature(method)
          method.parameters.map do |kind, name|
            { req: name.to_s, opt: "#{name} = ...", rest: "*#{name}", keyreq: "#{name}:", key: "#{name}: ...",
              keyrest: "**#{name}", block: "&#{name}" }.fetch(kind, name.to_s)
          end.join(", ")
        end

        # Prepends a module that records what the observer's event methods raise.
        def watch(observer)
          events = EVENTS.keys.select { |event| observer.respond_to?(event) }
          watched = observer.singleton_class.ancestors.grep(EventWatch).flat_map(&:events)
          events -= watched
          return if events.empty?

          observer.singleton_class.prepend(EventWatch.for(events, describe(observer)))
        rescue FrozenError, TypeError
          problem("#{describe(observer)} is frozen, so the kit cannot see the exceptions its event methods raise " \
                  "(observe with an object that is not frozen)")
        end

        def added(observer)
          @registered << observer unless @registered.any? { |o| o.equal?(observer) }
        end

        def removed(observer)
          @registered.reject! { |o| o == observer }
        end

        # ---- Blocks of timers and message boxes

        def watched_block(block, source)
          proc do |*args|
            begin
              block.call(*args)
            rescue Exception => e # rubocop:disable Lint/RescueException -- raised on, as the extension sees it
              Watch.record(e, source)
              raise
            end
          end
        end

        def box_opened
          @pending_boxes += 1
        end

        def box_answered
          @pending_boxes -= 1 if @pending_boxes.positive?
        end
      end

      # The module prepended to an observer's singleton class for its events.
      class EventWatch < Module
        attr_reader :events

        def self.for(events, description)
          new(events, description)
        end

        def initialize(events, description)
          super()
          @events = events
          events.each do |event|
            define_method(event) do |*args, &block|
              begin
                super(*args, &block)
              rescue Exception => e # rubocop:disable Lint/RescueException -- raised on, as the extension sees it
                Watch.record(e, "#{event}(#{args.map(&:inspect).join(', ')}) of #{description}")
                raise
              end
            end
          end
        end
      end

      # KAVRO::Sketchup's functions that take the code under test's callbacks.
      module SketchupFunctions
        def add_observer(observer)
          unless Watch.quiet?
            Watch.check(observer)
            Watch.watch(observer)
          end
          added = super
          Watch.added(observer) if added
          added
        end

        def remove_observer(observer)
          removed = super
          Watch.removed(observer) if removed
          removed
        end

        def threaded_messagebox(*args, &block)
          return super unless block

          answered = block
          watched = Watch.watched_block(proc do |*answer|
            Watch.box_answered
            answered.call(*answer)
          end, "the block of threaded_messagebox(#{args.first(2).map(&:inspect).join(', ')})")
          thread = super(*args, &watched)
          Watch.box_opened if thread
          thread
        end
      end

      # KAVRO::Timer.start with its block watched, and the timer remembered.
      module TimerFunctions
        def start(*args, &block)
          return super unless block

          id = super(*args, &Watch.watched_block(block, "the block of KAVRO::Timer.start(#{args.map(&:inspect).join(', ')})"))
          Watch.timers << id if id
          id
        end
      end
    end
  end
end
