# frozen_string_literal: true

module KavroTest
  # An observer answering the given events: it records each call as
  # [event, *arguments] and answers `answer` (or what the block gives).
  class Recorder
    attr_reader :log

    def initialize(*events, answer: nil, &block)
      @log = []
      events.each do |event|
        define_singleton_method(event) do |*args|
          @log << [event, *args]
          block ? block.call(event, *args) : answer
        end
      end
    end

    def events
      @log.map(&:first)
    end
  end
end
