# frozen_string_literal: true

module Sketchup
  # The entities of a model or of a component definition, in the order they
  # were added.
  class Entities
    include Enumerable
    private_class_method :new

    def initialize(model, parent)
      @model = model
      @parent = parent
      @items = []
    end

    attr_reader :model

    # The Model or ComponentDefinition that owns these entities.
    attr_reader :parent

    def each(&block)
      return enum_for(:each) { @items.size } unless block

      @items.dup.each(&block)
      self
    end

    def length
      @items.size
    end
    alias size length

    # Without an argument or block, the number of entities.
    def count(*args, &block)
      args.empty? && block.nil? ? @items.size : super
    end

    def at(index)
      @items[Integer(index)]
    end
    alias [] at

    def to_a
      @items.dup
    end

    # Erases the given entities (one, several, or an Array of them).
    def erase_entities(*entities)
      entities.flatten.each { |e| e.erase! if e.valid? && @items.include?(e) }
      nil
    end

    def clear!
      @items.dup.each(&:erase!)
      true
    end

    # The short form: the default would list every entity.
    def inspect
      to_s
    end

    private

    def insert(entity)
      @items << entity
      entity
    end

    def detach(entity)
      @items.delete(entity)
    end
  end
end
