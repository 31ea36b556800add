# frozen_string_literal: true

module Sketchup
  # What the model's small named collections share: lookup by index or by
  # name, iteration and counting.
  module NamedCollection
    include Enumerable

    def each(&block)
      return enum_for(:each) { @items.size } unless block

      @items.dup.each(&block)
      self
    end

    def length
      @items.size
    end
    alias size length

    def count(*args, &block)
      args.empty? && block.nil? ? @items.size : super
    end

    def [](key)
      case key
      when Integer then @items[key]
      when String then @items.find { |item| item.name == key }
      end
    end
    alias at []
  end
  private_constant :NamedCollection
end
