# frozen_string_literal: true

module Sketchup
  # The model's drawing area.
  class View
    private_class_method :new

    def initialize(model)
      @model = model
      @camera = Sketchup::Camera.new([-1000, -1000, 1000], [0, 0, 0], [0, 0, 1])
    end

    attr_reader :model

    # The view's own camera: changes to it show in the view.
    attr_reader :camera

    def camera=(value)
      raise TypeError, "wrong argument type (expected Sketchup::Camera)" unless value.is_a?(Sketchup::Camera)

      @camera = Sketchup::Camera.new(value)
    end

    # Size in pixels of the drawing area.
    def vpwidth
      KavroSim::Host.viewport_size[0]
    end

    def vpheight
      KavroSim::Host.viewport_size[1]
    end

    def invalidate
      self
    end

    def refresh
      self
    end
  end
end
