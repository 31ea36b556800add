# frozen_string_literal: true

module Sketchup
  # A text: either a screen note, placed by fractions of the view's width
  # and height, or a text attached to a point of the model, with a leader
  # when it has a leader vector.
  class Text < Drawingelement
    C = KavroSim::Host::Coord
    private_constant :C

    def initialize(owner, text, point, vector = nil, screen = nil)
      super(owner)
      @text = String(text).dup
      @point = C.xyz(point)
      @vector = vector && C.xyz(vector, "Geom::Vector3d")
      @screen = screen
    end

    def text
      check_valid!
      @text
    end

    def text=(value)
      check_valid!
      raise TypeError, "wrong argument type (expected String)" unless value.respond_to?(:to_str)

      @text = value.to_str.dup
    end

    def set_text(value)
      self.text = value
      self
    end

    # The point the text belongs to. A screen note starts at the origin;
    # moving a note moves this point, and the note then shows where the
    # point appears in the view.
    def point
      check_valid!
      Geom::Point3d.new(*@point)
    end

    def point=(value)
      check_valid!
      @point = C.xyz(value)
      point
    end

    def vector
      check_valid!
      @vector && Geom::Vector3d.new(*@vector)
    end

    def vector=(value)
      check_valid!
      @vector = value.nil? ? nil : C.xyz(value, "Geom::Vector3d")
      vector
    end

    def has_leader?
      check_valid!
      @screen.nil? && !@vector.nil? && !C.zero?(@vector)
    end

    def bounds
      check_valid!
      Geom::BoundingBox.new.add(Geom::Point3d.new(*@point))
    end

    private

    # Where a screen note stands: [x, y] fractions of the view, or nil for a
    # text attached to the model.
    def screen_fractions
      @screen&.dup
    end

    def transformed_copy(owner, t)
      point = t * Geom::Point3d.new(*@point)
      vector = @vector && (t * Geom::Vector3d.new(*@vector))
      screen = @screen && (project_to_screen(point) || @screen)
      copy = Text.send(:new, owner, @text, point, vector, screen)
      copy_properties_to(copy)
    end

    def project_to_screen(point)
      view = model.active_view
      sc = view.send(:project, C.xyz(point))
      return nil unless sc

      w = view.vpwidth
      h = view.vpheight
      return nil if w < 1 || h < 1

      [sc[0] / w, sc[1] / h]
    end
  end
end
