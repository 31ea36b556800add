module Woodshop
  module ShelfMaker
    # Draws a shelf: a click for its first corner, then a click for the
    # opposite one, or its width and depth typed into the value box
    # ("600mm, 30cm", "2', 1'") in any unit.
    class ShelfTool
      PROMPT_FIRST = "Click the shelf's first corner.".freeze
      PROMPT_SECOND = "Click the opposite corner, or type width and depth.".freeze

      attr_reader :corner

      def activate
        @corner = nil
        Sketchup.status_text = PROMPT_FIRST
        Sketchup.set_status_text("Width, depth", SB_VCB_LABEL)
      end

      def deactivate(_view)
        Sketchup.status_text = ""
      end

      def enableVCB?
        true
      end

      def onLButtonDown(_flags, x, y, view)
        point = floor_point(view, x, y)
        return unless point

        if @corner.nil?
          @corner = point
          Sketchup.status_text = PROMPT_SECOND
        else
          build(point.x - @corner.x, point.y - @corner.y, view)
        end
      end

      def onUserText(text, view)
        width, depth = text.split(",").map { |part| part.strip.to_l }
        raise ArgumentError, "two lengths are needed" unless width && depth && width.positive? && depth.positive?

        @corner ||= ORIGIN
        build(width, depth, view)
      rescue ArgumentError
        UI.messagebox("Shelf Maker cannot read \"#{text}\" as a width and a depth.")
      end

      private

      # Where the click meets what is already drawn (other shelves aside), or
      # the ground.
      def floor_point(view, x, y)
        eye, direction = view.pickray(x, y)
        hit = KAVRO::Geometry.raytest2(Shelf.shelves(view.model), eye, direction)
        return hit[0] if hit

        Geom.intersect_line_plane([eye, direction], [ORIGIN, Z_AXIS])
      end

      def build(width, depth, view)
        left = width.negative? ? @corner.x + width : @corner.x
        front = depth.negative? ? @corner.y + depth : @corner.y
        Shelf.build(view.model.active_entities, [left, front, @corner.z], width.abs, depth.abs)
        @corner = nil
        Sketchup.status_text = PROMPT_FIRST
      end
    end
  end
end
