# frozen_string_literal: true

# Ruby's non-local exits, for the tests of what the extension does when one
# passes through it: a throw to a catch of the plug-in's own, and a break or
# a return out of a block or proc whose home frame is still running.
module NonLocalExits
  KINDS = %i[throw break return].freeze

  # Calls the block with a proc that leaves by the given kind of exit to a
  # frame of this method. Answers :left when the exit got there, :went_on
  # when something on the way stopped it and the block returned.
  def leave_by(kind, &trigger)
    case kind
    when :throw
      catch(:plugin_catch) do
        trigger.call(proc { throw :plugin_catch, :left })
        :went_on
      end
    when :break
      hand_over(trigger) { break :left }
    when :return
      trigger.call(proc { return :left })
      :went_on
    else
      raise ArgumentError, "no such exit: #{kind.inspect}"
    end
  end

  private

  # A break in the block given here leaves this method.
  def hand_over(trigger, &leave)
    trigger.call(leave)
    :went_on
  end
end
