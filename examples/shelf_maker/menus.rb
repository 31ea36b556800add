module Woodshop
  module ShelfMaker
    # The plug-in's items under Extensions and in the context menu of a
    # selected shelf.
    module Menus
      module_function

      def selected_shelf
        selection = Sketchup.active_model.selection
        selection.first if selection.size == 1 && Shelf.shelf?(selection.first)
      end

      def add
        menu = UI.menu("Extensions").add_submenu("Shelf Maker")
        menu.add_item("Draw Shelf") { Sketchup.active_model.select_tool(ShelfTool.new) }
        menu.add_separator
        menu.add_item("More Boards") { Shelf.board_count += 1 }
        menu.add_item("Fewer Boards") { Shelf.board_count -= 1 }
        report = menu.add_item("Report") { UI.messagebox(Shelf.report(selected_shelf)) }
        menu.set_validation_proc(report) { selected_shelf ? MF_ENABLED : MF_GRAYED }

        UI.add_context_menu_handler do |context|
          shelf = selected_shelf
          next unless shelf

          context.add_separator
          context.add_item("Add a Board") { Shelf.add_board(shelf) }
          context.add_item("Delete Shelf") do
            shelf.erase! if UI.messagebox("Delete this shelf?", MB_YESNO) == IDYES
          end
        end
      end
    end

    unless file_loaded?(__FILE__)
      Menus.add
      file_loaded(__FILE__)
    end
  end
end
