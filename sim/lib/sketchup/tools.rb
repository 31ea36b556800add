# frozen_string_literal: true

module Sketchup
  # The tools of a model's view: a stack whose top is the active tool. A
  # plug-in's tool is any object; the host calls those of its methods it
  # answers: activate, deactivate(view), suspend(view), resume(view), and,
  # while it is active, the mouse and key callbacks for what reaches the
  # view (onLButtonDown(flags, x, y, view), ...) and onUserText(text, view)
  # for what the user types into the value box (KavroSim::HostUI).
  class Tools
    private_class_method :new

    # The host's own Select tool, active when no plug-in tool is.
    SELECT_TOOL_ID = 21_022
    # Ids of plug-in tools count up from here.
    FIRST_RUBY_TOOL_ID = 50_000
    private_constant :SELECT_TOOL_ID, :FIRST_RUBY_TOOL_ID

    def initialize(model)
      @model = model
      @stack = []
      @ids = {}.compare_by_identity
    end

    def model
      @model
    end

    # The plug-in tool that is active, or nil while a host tool is.
    def active_tool
      @stack.last
    end

    def active_tool_id
      tool = @stack.last
      tool ? (@ids[tool] ||= FIRST_RUBY_TOOL_ID + @ids.size) : SELECT_TOOL_ID
    end

    def active_tool_name
      @stack.empty? ? "SelectTool" : "RubyTool"
    end

    # Puts a tool on top of the active one, which is suspended.
    def push_tool(tool)
      raise ArgumentError, "A tool is needed" if tool.nil?

      notify(@stack.last, :suspend)
      @stack << tool
      notify(tool, :activate)
      true
    end

    # Takes the top tool off; the one below resumes. Answers the tool taken
    # off, or nil when only the host's tool is active.
    def pop_tool
      tool = @stack.pop
      return nil unless tool

      notify(tool, :deactivate)
      notify(@stack.last, :resume)
      tool
    end

    private

    def active
      @stack.last
    end

    # select_tool: the tool replaces every tool on the stack; nil goes back
    # to the host's Select tool.
    def select(tool)
      notify(@stack.pop, :deactivate) until @stack.empty?
      return if tool.nil?

      @stack << tool
      notify(tool, :activate)
    end

    # Back to these tools (the bottom one first), as the user gets there:
    # every tool taken off, then these put on.
    def reset_to(tools)
      return if tools.size == @stack.size && tools.zip(@stack).all? { |a, b| a.equal?(b) }

      select(nil)
      tools.each { |tool| push_tool(tool) }
    end

    def stack
      @stack.dup
    end

    # As the host calls a tool: what it raises goes to the console
    # (KavroSim::HostUI.run_block), not to the code that changed tools.
    def notify(tool, event)
      return unless tool && tool.respond_to?(event)

      what = "#{event}#{event == :activate ? '' : '(view)'} of the tool #{KavroSim::HostUI.describe(tool)}"
      KavroSim::HostUI.run_block(what) do
        event == :activate ? tool.activate : tool.public_send(event, @model.active_view)
      end
    end
  end

  class Model
    def tools
      @tools ||= Tools.send(:new, self)
    end

    # Makes the tool the active one (nil: the host's Select tool); answers
    # the model.
    def select_tool(tool)
      tools.send(:select, tool)
      self
    end
  end
end
