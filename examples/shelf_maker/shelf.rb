module Woodshop
  module ShelfMaker
    # A shelf: a group of boards stacked at even spacing, each board a group
    # of its own. What the shelf is made of lives in the group's attribute
    # dictionary, so the plug-in finds its shelves again in a saved model.
    module Shelf
      DICTIONARY = "Woodshop_ShelfMaker".freeze
      PREFERENCES = "Woodshop_ShelfMaker".freeze
      THICKNESS = 18.mm
      SPACING = 350.mm

      module_function

      # How many boards a new shelf gets: the user's last choice.
      def board_count
        Sketchup.read_default(PREFERENCES, "boards", 3)
      end

      def board_count=(count)
        Sketchup.write_default(PREFERENCES, "boards", count.clamp(1, 12))
      end

      # A new shelf in the entities, its front left corner at corner.
      def build(entities, corner, width, depth, boards = board_count)
        model = entities.model
        model.start_operation("Shelf", true)
        shelf = entities.add_group
        shelf.name = "Shelf"
        shelf.transformation = Geom::Transformation.translation(corner)
        shelf.set_attribute(DICTIONARY, "width", width.to_l)
        shelf.set_attribute(DICTIONARY, "depth", depth.to_l)
        shelf.set_attribute(DICTIONARY, "boards", 0)
        boards.times { add_board(shelf) }
        model.commit_operation
        shelf
      end

      def shelf?(entity)
        entity.is_a?(Sketchup::Group) && entity.valid? && !entity.get_attribute(DICTIONARY, "boards").nil?
      end

      def shelves(model)
        model.entities.to_a.select { |e| shelf?(e) }
      end

      # One more board on top.
      def add_board(shelf)
        width = shelf.get_attribute(DICTIONARY, "width")
        depth = shelf.get_attribute(DICTIONARY, "depth")
        count = shelf.get_attribute(DICTIONARY, "boards")
        board = shelf.entities.add_group
        board.name = "Board #{count + 1}"
        z = count * SPACING
        face = board.entities.add_face([0, 0, z], [width, 0, z], [width, depth, z], [0, depth, z])
        face.reverse! if face.normal.z.negative?
        face.pushpull(THICKNESS)
        shelf.set_attribute(DICTIONARY, "boards", count + 1)
        board
      end

      # What the Report item tells: the size in the model's units and where
      # the shelf's weight sits (KAVRO::Group works it out from its faces).
      def report(shelf)
        width = shelf.get_attribute(DICTIONARY, "width")
        depth = shelf.get_attribute(DICTIONARY, "depth")
        boards = shelf.get_attribute(DICTIONARY, "boards")
        centre = KAVRO::Group.calc_centre_of_mass(shelf, true, shelf.transformation)
        "#{boards} boards of #{width} by #{depth}; " \
          "centre of mass at (#{centre.x}, #{centre.y}, #{centre.z})"
      end
    end
  end
end
