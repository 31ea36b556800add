module KAVRO
  # Loading Win32 libraries and finding their functions.
  #
  # The functions of this module are not in this build yet.
  module DLL
  end
end
