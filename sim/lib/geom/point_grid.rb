# frozen_string_literal: true

module KavroSim
  module Host
    # Items filed by their points in a grid of cells one tolerance wide, so
    # that finding the item at a point looks only at the cells around it.
    # The block given to new answers an item's point (an [x, y, z] Array);
    # it is asked again at each lookup, so an item is found where it is now.
    class PointGrid
      def initialize(&point_of)
        @point_of = point_of
        @cells = {}
      end

      def add(item)
        (@cells[cell(@point_of.call(item))] ||= []) << item
        item
      end

      def delete(item)
        @cells[cell(@point_of.call(item))]&.delete(item)
      end

      # Of the items within tolerance of p, the one whose rank (the block's
      # answer, or the item itself) is lowest; nil when there is none.
      def find(p)
        cx, cy, cz = cell(p)
        best = best_rank = nil
        (-1..1).each do |dx|
          (-1..1).each do |dy|
            (-1..1).each do |dz|
              @cells[[cx + dx, cy + dy, cz + dz]]&.each do |item|
                next unless Coord.same_point?(@point_of.call(item), p)

                rank = block_given? ? yield(item) : item
                best, best_rank = item, rank if best.nil? || rank < best_rank
              end
            end
          end
        end
        best
      end

      private

      def cell(p)
        p.map { |v| (v / Coord::TOLERANCE).floor }
      end
    end
  end
end
