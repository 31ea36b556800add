# frozen_string_literal: true

module Sketchup
  # A guide point.
  class ConstructionPoint < Drawingelement
    def initialize(owner, position)
      super(owner)
      @position = KavroSim::Host::Coord.xyz(position)
    end

    def position
      check_valid!
      Geom::Point3d.new(*@position)
    end

    def bounds
      check_valid!
      Geom::BoundingBox.new.add(position)
    end

    private

    def transformed_copy(owner, t)
      copy_properties_to(ConstructionPoint.send(:new, owner, t * position))
    end
  end

  # A guide line: infinite, running to infinity on one side, or between two
  # points. start and end are nil where the line is unbounded.
  class ConstructionLine < Drawingelement
    C = KavroSim::Host::Coord
    private_constant :C

    def initialize(owner, position, direction, start_point = nil, end_point = nil)
      super(owner)
      @position = C.xyz(position)
      dir = C.xyz(direction, "Geom::Vector3d")
      raise ArgumentError, "The direction has zero length" if C.zero?(dir)

      @direction = C.unit(dir)
      @start = start_point && C.xyz(start_point)
      @end = end_point && C.xyz(end_point)
      @stipple = "-"
    end

    def position
      check_valid!
      Geom::Point3d.new(*@position)
    end

    def direction
      check_valid!
      Geom::Vector3d.new(*@direction)
    end

    def start
      check_valid!
      @start && Geom::Point3d.new(*@start)
    end

    def end
      check_valid!
      @end && Geom::Point3d.new(*@end)
    end

    # A point of the line bounds it there; nil makes it unbounded.
    def start=(value)
      check_valid!
      @start = value.nil? ? nil : C.project_to_line(C.xyz(value), [@position, @direction])
    end

    def end=(value)
      check_valid!
      @end = value.nil? ? nil : C.project_to_line(C.xyz(value), [@position, @direction])
    end

    def stipple
      check_valid!
      @stipple
    end

    def stipple=(value)
      check_valid!
      @stipple = String(value).dup
    end

    def bounds
      check_valid!
      box = Geom::BoundingBox.new
      box.add(Geom::Point3d.new(*@start), Geom::Point3d.new(*@end)) if @start && @end
      box
    end

    private

    def transformed_copy(owner, t)
      pos = t * position
      dir = t * direction
      copy = ConstructionLine.send(:new, owner, pos, dir,
                                   @start && (t * Geom::Point3d.new(*@start)),
                                   @end && (t * Geom::Point3d.new(*@end)))
      copy.instance_variable_set(:@stipple, @stipple)
      copy_properties_to(copy)
    end
  end
end
