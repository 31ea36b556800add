# frozen_string_literal: true

module Sketchup
  # Counting as Enumerable counts, and without an argument or block by the
  # number of items (items_size, which each collection defines).
  module ItemCount
    def count(*args, &block)
      args.empty? && block.nil? ? items_size : super
    end

    private

    def items_size
      @items.size
    end
  end
  private_constant :ItemCount

  # What every collection of the model shares: iteration over a snapshot of
  # its @items (so erasing while iterating is safe) and counting.
  module ItemCollection
    include Enumerable
    include ItemCount

    def each(&block)
      return enum_for(:each) { @items.size } unless block

      @items.dup.each(&block)
      nil
    end

    def length
      @items.size
    end
    alias size length

  end
  private_constant :ItemCollection

  # The model's small named collections: lookup by index or by name too.
  module NamedCollection
    include ItemCollection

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
