module KAVRO
  # Loading and freeing dynamic-link libraries in the host process.
  #
  # The functions of this module are not in this build yet.
  module DLL
  end
end
